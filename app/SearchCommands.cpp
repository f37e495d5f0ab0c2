// The Search menu: the listed titles narrowed to those whose name or description holds a text.
#include "core/BrowsingState.h"
#include "widgets/MessageBox.h"
#include "zelvador1.h"

#include "dialogs/search.h"

#include <QCheckBox>

void TForm1::Findtitle1Click() {
    if (!AskFindText())
        return;
    setStatusText(QStringLiteral("Searching for \"") + browsing->searchText() + QStringLiteral("\"..."),
                  true);
    SearchTitles(browsing->searchText());
    setStatusText(QStringLiteral(" "), false);
}

void TForm1::Findindescription1Click() {
    if (AskFindText()) {
        setStatusText(QStringLiteral("Searching for \"") + browsing->searchText() + QStringLiteral("\"..."),
                      true);
        NarrowList(zv::SearchField::Description, browsing->searchText(),
                   QStringLiteral("Searchstring not found."));
    }
    setStatusText(QStringLiteral(" "), false);
}

void TForm1::SearchTitles(const QString& text) {
    NarrowList(zv::SearchField::Name, text, QStringLiteral("Search string not found."));
}

bool TForm1::AskFindText() {
    // One Find Text dialog for the whole run, shared by both commands.
    if (!findDialog) {
        findDialog = new TOKBottomDlg(this);
        findDialog->setObjectName(QStringLiteral("OKBottomDlg"));
    }
    findDialog->SetFindText(browsing->searchText());
    if (findDialog->exec() != TOKBottomDlg::kOK)
        return false;
    browsing->setSearchText(findDialog->GetFindText());
    return true;
}

void TForm1::NarrowList(zv::SearchField field, const QString& text, const QString& notFound) {
    if (!browsing->narrow(field, text))
        zv::showMessageBox(this, {notFound, QStringLiteral("Search Result"), QMessageBox::NoIcon,
                                  QMessageBox::Ok | QMessageBox::Cancel});
}

void TForm1::CheckSearchClick() {
    if (CheckSearch->isChecked())
        return;
    browsing->endSearchResult();
}
