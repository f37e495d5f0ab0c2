// Browsing the catalogue on show: the CD selector, the category boxes, the title list and the
// details of the selected title.
#include "DescriptionView.h"
#include "catalogue/Database.h"
#include "core/BrowsingState.h"
#include "core/CatalogueDocument.h"
#include "core/CategoryText.h"
#include "core/TitleListModel.h"
#include "dialogs/Unit2.h"
#include "platform/CodePage.h"
#include "platform/CountedText.h"
#include "platform/Errors.h"
#include "widgets/DisplayText.h"
#include "zelvador1.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

const QString kBlank = QStringLiteral(" ");

// What the script viewer shows of a script: at most the 64 K characters the description view
// shows of a description, and a line saying that the rest is not shown.
constexpr std::size_t kScriptBytesShown = std::size_t(64) * 1024;

} // namespace

void TForm1::FillCdSelector() {
    zvselect->clear();
    for (const std::string& entry : browsing->selectorEntries())
        zvselect->addItem(zv::codepage::decode(entry), QByteArray::fromStdString(entry));
    // The first entry stands for every CD: its word in the user's language, its data unchanged.
    zvselect->setItemText(0, QCoreApplication::translate("TForm1", "All"));
    zvselect->setCurrentIndex(0);
}

void TForm1::FillTitleList() {
    browsing->rebuild();
}

// The check boxes show the browsing state; the user's clicks go to it.
void TForm1::showFilterState() {
    const bool searchResult = browsing->isSearchResult();
    CheckGame->setChecked(browsing->showsCategory(zv::kCategoryGame));
    CheckAppl->setChecked(browsing->showsCategory(zv::kCategoryApplication));
    CheckVar->setChecked(browsing->showsCategory(zv::kCategoryVarious));
    for (QCheckBox* box : {CheckGame, CheckAppl, CheckVar})
        box->setEnabled(!searchResult);
    CheckSearch->setChecked(searchResult);
    CheckSearch->setEnabled(searchResult);
}

void TForm1::SelectFirstRow() {
    SelectRow(0);
    ShowSelectedTitle();
}

// A row outside the list leaves the current index alone; in an empty list that is so even for row
// 0. The flag is up just while the index is being set, and the details are left to the caller.
void TForm1::SelectRow(int row) {
    selectingRow = true;
    if (row >= 0 && row < titleModel->rowCount())
        ZVDataList->setCurrentIndex(titleModel->index(row));
    selectingRow = false;
}

int TForm1::selectedRow() const {
    const QModelIndex current = ZVDataList->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Rows count the titles the filter let through, so the model has to translate a row into a record
// of the catalogue. Callers take a negative result as no title selected.
std::int32_t TForm1::selectedRecord() const {
    return titleModel->recordAt(selectedRow());
}

void TForm1::clearDetails() {
    RichEdit1->clear();
    for (QLabel* label : {TxtCD, TxtType, TxtSize, TxtPubl, TxtSubject, TxtDisc})
        setDetail(label, kBlank);
    Script1->setEnabled(false);
}

void TForm1::ShowSelectedTitle() {
    const std::int32_t record = selectedRecord();
    if (record < 0) {
        clearDetails();
        return;
    }
    // The record of a row known from the first screen, or of the whole catalogue once read.
    const zv::ZVData& title = openDocument->readSoFar().GetItem(record);
    // A description the file can no longer give leaves nothing of the title before it shown.
    try {
        fillDescriptionView(*RichEdit1, title);
    } catch (const zv::ZVError&) {
        clearDetails();
        throw;
    }
    setDetail(TxtCD, zv::codepage::decode(title.CdLabel()));
    setDetail(TxtType, zv::CategoryText(title.GetCategory()));
    setDetail(TxtSize, title.GetSizeMb() == 0 ? kBlank
                                              : QString::number(title.GetSizeMb()) +
                                                    QCoreApplication::translate("TForm1", " Mb"));
    setDetail(TxtPubl, zv::codepage::decode(title.GetPublisher()));
    setDetail(TxtSubject, zv::codepage::decode(title.GetSubject()));
    setDetail(TxtDisc, QString::number(title.GetDisc()));
    Script1->setEnabled(title.HasScript());
}

void TForm1::zvselectChange(int entry) {
    if (entry < 0)
        return;
    browsing->chooseEntry(zvselect->itemData(entry).toByteArray().toStdString());
}

void TForm1::ZVDataListClick() {
    ShowSelectedTitle();
}

void TForm1::CheckClick() {
    browsing->showCategories(CheckGame->isChecked(), CheckAppl->isChecked(), CheckVar->isChecked());
}

void TForm1::Script1Click() {
    const std::int32_t record = selectedRecord();
    if (record < 0)
        return;
    const zv::ZVData& title = catalogue().GetItem(record);
    // Bounded as the description view is: a script of any size opens at once.
    zv::ZVData::TextPrefix shown = title.GetScriptPrefix(kScriptBytesShown);
    TDlgScript dialog(this, zv::displayText(title.GetName()), shown.text.value_or(std::string()));
    // A line of its own after the script, in the user's language.
    if (shown.goesOn)
        dialog.Memo1->appendPlainText(QCoreApplication::translate(
            "TForm1", "[The rest of this script is not shown: it is too long for this view. File > Export "
                      "writes it whole.]"));
    dialog.exec();
}

void TForm1::showTitleCount() {
    const std::int32_t held = openDocument ? openDocument->count() : 0;
    StatusCount->setText(zv::countedText("TForm1", QT_TRANSLATE_N_NOOP("TForm1", "%1 of %n title(s)"), held,
                                         "%1 of %n title", "%1 of %n titles")
                             .arg(titleModel->rowCount()));
}
