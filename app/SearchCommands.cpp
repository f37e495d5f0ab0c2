// The Search menu: the listed titles narrowed to those whose name or description holds a text.
#include "TitleListModel.h"
#include "widgets/MessageBox.h"
#include "zelvador1.h"

#include "catalogue/TitleMatch.h"
#include "dialogs/search.h"
#include "platform/CodePage.h"

#include <QCheckBox>
#include <optional>
#include <string>
#include <utility>
#include <vector>

void TForm1::Findtitle1Click() {
    if (!AskFindText())
        return;
    // Drawn at once, since the search that follows keeps the window from repainting until it is
    // done.
    setStatusText(QStringLiteral("Searching for \"") + searchText + QStringLiteral("\"..."), true);
    SearchTitles(searchText);
    setStatusText(QStringLiteral(" "), false);
}

void TForm1::Findindescription1Click() {
    if (AskFindText()) {
        setStatusText(QStringLiteral("Searching for \"") + searchText + QStringLiteral("\"..."), true);
        NarrowList(zv::SearchField::Description, searchText, QStringLiteral("Searchstring not found."));
    }
    setStatusText(QStringLiteral(" "), false);
}

void TForm1::SearchTitles(const QString& text) {
    NarrowList(zv::SearchField::Name, text, QStringLiteral("Search string not found."));
}

// The dialog opens with the last text searched for by either command; if it is not closed with OK,
// searchText stays as it was.
bool TForm1::AskFindText() {
    // One Find Text dialog for the whole run, shared by both commands.
    if (!findDialog) {
        findDialog = new TOKBottomDlg(this);
        findDialog->setObjectName(QStringLiteral("OKBottomDlg"));
    }
    findDialog->SetFindText(searchText);
    if (findDialog->exec() != TOKBottomDlg::kOK)
        return false;
    searchText = findDialog->GetFindText();
    return true;
}

// Searches only the rows now listed, so searches add up: if a first one leaves 20 of 500 titles,
// the next looks through those 20. Without a hit the rows, the selection and the check boxes stay
// as they are.
void TForm1::NarrowList(zv::SearchField field, const QString& text, const QString& notFound) {
    // A letter the code page lacks is in no title; encoded, it would be a '?' that matches one.
    const std::optional<std::string> needle = zv::codepage::encodeExactly(text);
    std::vector<std::int32_t> hits = needle ? zv::SearchRows(catalogue(), titleModel->rows(), field, *needle)
                                            : std::vector<std::int32_t>();
    if (hits.empty()) {
        zv::showMessageBox(this, {notFound, QStringLiteral("Search Result"), QMessageBox::NoIcon,
                                  QMessageBox::Ok | QMessageBox::Cancel});
        return;
    }
    // The hits are record indices, as the model expects, not positions in the old list.
    titleModel->setRows(std::move(hits));
    SelectFirstRow();
    // Ticking the box here cannot undo the search, as CheckSearchClick returns at once for a
    // ticked box. The category boxes are disabled while a search result is listed.
    CheckSearch->setEnabled(true);
    CheckSearch->setChecked(true);
    for (QCheckBox* box : {CheckGame, CheckAppl, CheckVar})
        box->setEnabled(false);
}

void TForm1::CheckSearchClick() {
    if (CheckSearch->isChecked())
        return;
    // Unticking ends the search: the box goes grey until NarrowList has hits again, and the list
    // is filled anew rather than put back from saved rows.
    CheckSearch->setEnabled(false);
    for (QCheckBox* box : {CheckGame, CheckAppl, CheckVar})
        box->setEnabled(true);
    FillTitleList();
}
