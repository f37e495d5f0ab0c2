#include "CdOverviewDialog.h"
#include "catalogue/Category.h"
#include "core/CategoryText.h"

#include "core/DuplicateTitlesModel.h"
#include "core/HeldCdsModel.h"
#include "widgets/FormFont.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 480;
// Rows of a table are one line of text with this much room around it.
constexpr int kRowPadding = 4;
constexpr int kMissingLines = 3;

QLabel* makeLabel(QWidget* parent, const char* name, QWidget* buddy) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(buddy);
    return label;
}

} // namespace

TCdOverviewDlg::TCdOverviewDlg(const zv::CatalogueDocument& document, QWidget* owner)
    : QDialog(owner), heldModel(new zv::HeldCdsModel(document, this)),
      duplicateModel(new zv::DuplicateTitlesModel(document, this)) {
    setObjectName(QStringLiteral("CdOverviewDlg"));
    setWindowTitle(QCoreApplication::translate("CdOverviewDialog", "CD overview"));
    setFont(zv::formFont());
    // Made for each showing: a closed overview costs nothing when the catalogue changes.
    setAttribute(Qt::WA_DeleteOnClose);

    QTableView* cds = makeTable("CdTable", heldModel);
    cds->setAccessibleName(QCoreApplication::translate("CdOverviewDialog", "CDs held"));
    cds->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // CD numbers are short; the counts' headers need the room.
    cds->horizontalHeader()->setSectionResizeMode(zv::HeldCdsModel::Cd, QHeaderView::ResizeToContents);
    // Never narrower than its headers, whose words are longer in some languages; the stretched
    // columns share the room equally, so each needs the widest one's.
    const QHeaderView* header = cds->horizontalHeader();
    int widestCount = 0;
    for (int section = 0; section < heldModel->columnCount(); ++section)
        if (section != zv::HeldCdsModel::Cd)
            widestCount = std::max(widestCount, header->sectionSizeHint(section));
    const int headers = header->sectionSizeHint(zv::HeldCdsModel::Cd) +
                        widestCount * (heldModel->columnCount() - 1) + 2 * cds->frameWidth() +
                        style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    cds->setMinimumWidth(headers);
    QTableView* titles = makeTable("DuplicateTable", duplicateModel);
    titles->setAccessibleName(QCoreApplication::translate("CdOverviewDialog", "Titles on several CDs"));
    // As wide as the widest category name in the user's language.
    const std::uint8_t categories[] = {zv::kCategoryApplication, zv::kCategoryGame, zv::kCategoryVarious, 0};
    int widestType = 0;
    for (const std::uint8_t category : categories)
        widestType = std::max(widestType, fontMetrics().horizontalAdvance(zv::CategoryText(category)));
    const int narrow = widestType + 4 * kRowPadding;
    titles->horizontalHeader()->setSectionResizeMode(zv::DuplicateTitlesModel::Title, QHeaderView::Stretch);
    titles->horizontalHeader()->setSectionResizeMode(zv::DuplicateTitlesModel::Cd,
                                                     QHeaderView::ResizeToContents);
    titles->setColumnWidth(zv::DuplicateTitlesModel::Type, narrow);

    missingText = new QPlainTextEdit(this);
    missingText->setObjectName(QStringLiteral("MissingText"));
    missingText->setAccessibleName(QCoreApplication::translate("CdOverviewDialog", "Missing CDs"));
    missingText->setReadOnly(true);
    missingText->setTabChangesFocus(true);
    missingText->setFixedHeight(fontMetrics().lineSpacing() * kMissingLines + 2 * kRowPadding);

    heldLabel = makeLabel(this, "HeldLabel", cds);
    auto* missingLabel = makeLabel(this, "MissingLabel", missingText);
    missingLabel->setText(QCoreApplication::translate("CdOverviewDialog", "Missing:"));
    duplicateLabel = makeLabel(this, "DuplicateLabel", titles);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    // Enter chooses the row in a table; it must not also press Close.
    buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heldLabel);
    layout->addWidget(cds, 1);
    layout->addWidget(missingLabel);
    layout->addWidget(missingText);
    layout->addWidget(duplicateLabel);
    layout->addWidget(titles, 1);
    layout->addWidget(buttons);
    resize(std::max(kWidth, minimumSizeHint().width()), kHeight);
    if (owner)
        placeBeside(*owner->window());

    connect(cds, &QTableView::activated, this, [this](const QModelIndex& index) {
        if (const std::optional<std::int32_t> cd = heldModel->cdAt(index.row()))
            emit cdChosen(*cd);
    });
    connect(titles, &QTableView::activated, this, [this](const QModelIndex& index) {
        const std::int32_t record = duplicateModel->recordAt(index.row());
        if (record >= 0)
            emit titleChosen(record);
    });
    connect(heldModel, &QAbstractItemModel::modelReset, this, &TCdOverviewDlg::showCounts);
    connect(duplicateModel, &QAbstractItemModel::modelReset, this, &TCdOverviewDlg::showCounts);
    showCounts();
}

QTableView* TCdOverviewDlg::makeTable(const char* name, QAbstractItemModel* model) {
    auto* table = new QTableView(this);
    table->setObjectName(QString::fromLatin1(name));
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    // Rows of one height: the view need not measure a million of them.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + kRowPadding);
    table->horizontalHeader()->setHighlightSections(false);
    return table;
}

// What is chosen here shows in the main window: beside it where the screen has room, else at the
// screen's edge, over the window's right-hand side rather than over its list.
void TCdOverviewDlg::placeBeside(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // The frame adds about as much around this dialog as around the window.
    const int width = this->width() + frame.width() - window.width();
    int left = room.right() + 1 - width;
    if (frame.right() + width <= room.right())
        left = frame.right() + 1;
    else if (frame.left() - width >= room.left())
        left = frame.left() - width;
    const int top = std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() + 1 - kHeight));
    move(std::max(left, room.left()), top);
}

void TCdOverviewDlg::showCounts() {
    heldLabel->setText(
        QCoreApplication::translate("CdOverviewDialog", "CDs held: %1").arg(heldModel->rowCount()));
    missingText->setPlainText(heldModel->missingText());
    duplicateLabel->setText(QCoreApplication::translate("CdOverviewDialog", "Titles on several CDs: %1")
                                .arg(duplicateModel->nameCount()));
}
