// View > CD overview, and the CDs and titles chosen there shown in the title list.
#include "ZelvadorApplication.h"
#include "core/BrowsingState.h"
#include "core/ShowInList.h"
#include "core/TitleListModel.h"
#include "dialogs/CdOverviewDialog.h"
#include "zelvador1.h"

#include <QComboBox>
#include <QListView>
#include <algorithm>

void TForm1::CdOverview1Click() {
    if (!overviewDialog) {
        overviewDialog = new TCdOverviewDlg(document(), this);
        connect(overviewDialog, &TCdOverviewDlg::cdChosen, this, [this](std::int32_t cd) {
            zv::runGuarded([&] { showInList(zv::ShowCdInList(*browsing, cd)); });
        });
        connect(overviewDialog, &TCdOverviewDlg::titleChosen, this, [this](std::int32_t record) {
            zv::runGuarded([&] { showInList(zv::ShowTitleInList(*browsing, catalogue(), record)); });
        });
    }
    overviewDialog->show();
    overviewDialog->raise();
    overviewDialog->activateWindow();
}

void TForm1::showInList(const zv::ListPlace& place) {
    zvselect->setCurrentIndex(std::max(0, zvselect->findData(QByteArray::fromStdString(place.entry))));
    if (place.row < 0)
        return;
    SelectRow(place.row);
    ShowSelectedTitle();
    ZVDataList->scrollTo(ZVDataList->currentIndex(), QAbstractItemView::PositionAtCenter);
}
