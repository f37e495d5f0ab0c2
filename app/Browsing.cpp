// Browsing the catalogue on show: the CD selector, the category boxes, the title list and the
// details of the selected title.
#include "DescriptionView.h"
#include "TitleListModel.h"
#include "catalogue/TitleFilter.h"
#include "core/CatalogueDocument.h"
#include "dialogs/Unit2.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/StrToInt.h"
#include "widgets/DisplayText.h"
#include "zelvador1.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QTextEdit>
#include <algorithm>
#include <utility>

namespace {

constexpr const char* kAllEntry = "All";
constexpr std::size_t kCdWordLength = 8; // "Zelvador"

const QString kBlank = QStringLiteral(" ");

// The text of a CD entry after the word "Zelvador" and its blank.
std::string_view cdNumberText(std::string_view entry) {
    if (entry.size() <= kCdWordLength)
        return {};
    std::string_view rest = entry.substr(kCdWordLength);
    if (rest.front() == ' ')
        rest.remove_prefix(1);
    return rest;
}

} // namespace

void TForm1::FillCdSelector() {
    // The catalogue keeps its labels in the selector's order already; only "All" needs its place.
    const std::vector<std::string>& labels = catalogue().GetCdLabels();
    std::vector<std::string> entries(labels.begin(), labels.end());
    const std::string all(kAllEntry);
    const auto at =
        std::lower_bound(entries.begin(), entries.end(), all, [](const std::string& a, const std::string& b) {
            return zv::codepage::compareCaseInsensitive(a, b) < 0;
        });
    entries.insert(at, all);

    zvselect->clear();
    for (const std::string& entry : entries)
        zvselect->addItem(zv::codepage::decode(entry), QByteArray::fromStdString(entry));
    zvselect->setCurrentIndex(0);
    cdFilter = 0;
    FillTitleList();
}

void TForm1::FillTitleList() {
    zv::TitleFilter filter;
    filter.cdNumber = cdFilter;
    filter.games = CheckGame->isChecked();
    filter.applications = CheckAppl->isChecked();
    filter.various = CheckVar->isChecked();
    zv::FilterTitles(catalogue(), filter, spareRows);
    spareRows = titleModel->setRows(std::move(spareRows));
    SelectFirstRow();
}

void TForm1::SelectFirstRow() {
    SelectRow(0);
    ShowSelectedTitle();
}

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

std::int32_t TForm1::selectedRecord() const {
    return titleModel->recordAt(selectedRow());
}

void TForm1::clearDetails() {
    RichEdit1->clear();
    for (QLabel* label : {TxtCD, TxtType, TxtSize, TxtPubl, TxtSubject, TxtDisc})
        setDetail(label, kBlank);
    Script1->setEnabled(false);
}

void TForm1::showDescription(const zv::TextView& description) {
    fillDescriptionView(*RichEdit1, description.value_or(std::string_view()));
}

void TForm1::ShowSelectedTitle() {
    const std::int32_t record = selectedRecord();
    if (record < 0) {
        clearDetails();
        return;
    }
    const zv::ZVData& title = catalogue().GetItem(record);
    // A description the file can no longer give leaves nothing of the title before it shown.
    try {
        const zv::Text description = title.GetDescription();
        showDescription(description);
    } catch (const zv::ZVError&) {
        clearDetails();
        throw;
    }
    setDetail(TxtCD, zv::codepage::decode(title.CdLabel()));
    setDetail(TxtType, QString::fromStdString(title.CategoryName()));
    setDetail(TxtSize,
              title.GetSizeMb() == 0 ? kBlank : QString::number(title.GetSizeMb()) + QStringLiteral(" Mb"));
    setDetail(TxtPubl, zv::codepage::decode(title.GetPublisher()));
    setDetail(TxtSubject, zv::codepage::decode(title.GetSubject()));
    setDetail(TxtDisc, QString::number(title.GetDisc()));
    const zv::Text script = title.GetScript();
    Script1->setEnabled(script && !script->empty());
}

void TForm1::zvselectChange(int entry) {
    if (entry < 0)
        return;
    const std::string chosen = zvselect->itemData(entry).toByteArray().toStdString();
    const std::string current =
        cdFilter == 0 ? std::string(kAllEntry) : "Zelvador " + std::to_string(cdFilter);
    if (chosen == current)
        return;
    // A conversion error leaves the filter, the boxes and the list as they were.
    const std::int32_t chosenCd = chosen == kAllEntry ? 0 : zv::StrToInt(cdNumberText(chosen));
    cdFilter = chosenCd;
    CheckSearch->setEnabled(false);
    CheckSearch->setChecked(false);
    for (QCheckBox* box : {CheckGame, CheckAppl, CheckVar})
        box->setEnabled(true);
    FillTitleList();
}

void TForm1::ZVDataListClick() {
    ShowSelectedTitle();
}

void TForm1::CheckClick() {
    FillTitleList();
}

void TForm1::Script1Click() {
    const std::int32_t record = selectedRecord();
    if (record < 0)
        return;
    const zv::ZVData& title = catalogue().GetItem(record);
    const std::string script = title.GetScript().value_or(std::string());
    TDlgScript dialog(this, zv::displayText(title.GetName()), script);
    dialog.exec();
}

void TForm1::showTitleCount() {
    const std::int32_t held = openDocument ? openDocument->catalogue().GetCount() : 0;
    StatusCount->setText(QStringLiteral("%1 of %2 %3")
                             .arg(titleModel->rowCount())
                             .arg(held)
                             .arg(held == 1 ? QStringLiteral("title") : QStringLiteral("titles")));
}
