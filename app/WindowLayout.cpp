// The main window's controls: their captions and keys, and the layouts that place them, so that
// they grow with the font, the platform's style, the screen's scale and the language.
#include "FileDialog.h"
#include "SplitHandle.h"
#include "TitleListView.h"
#include "WindowSettings.h"
#include "core/TitleListModel.h"
#include "widgets/AccessibleRole.h"
#include "widgets/AppInfo.h"
#include "widgets/FormFont.h"
#include "zelvador1.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <utility>

namespace {

// At the default font every control is where the form always had it: the client area is then
// 640 x 359 under the menu bar, and that is also the window's least size.
constexpr int kToolBarLeft = 8;
constexpr int kToolBarRightGap = 7;
constexpr QMargins kBodyMargins(8, 7, 7, 6);
constexpr int kSelectorTop = 8; // the selector sits this far below the group boxes' top
constexpr int kSelectorHeight = 21;
constexpr int kSelectorGap = 11;
constexpr int kDefaultListWidth = 177;
constexpr int kListHeight = 281;
constexpr int kSplitWidth = 15;
constexpr int kGroupGap = 7;
constexpr QSize kDescriptionSize(433, 201);
// On a screen too small for the default size, the description and the list keep at least this.
constexpr QSize kLeastDescriptionSize(160, 60);
constexpr int kLeastListHeight = 60;
// Narrower than this, a list shows too little of any name.
constexpr int kMinListWidth = 100;
// Inside the Filter group; the top margins are below the title's line. The boxes are 19 pixels
// tall in most styles: one every 24 pixels, as the form has them.
constexpr int kFilterWidth = 113;
constexpr QMargins kFilterMargins(8, 3, 6, 6);
constexpr int kCategoryBoxHeight = 17;
constexpr int kCategoryGap = 5;
// The form font's line; a larger font's taller lines make the rows, buttons and bars taller.
constexpr int kFormLineHeight = 13;
// Inside the Title information group.
constexpr QMargins kDetailsMargins(8, 2, 8, 10);
constexpr int kCaptionWidth = 40;
constexpr int kDiscCaptionWidth = 24;
constexpr int kDetailHeight = kFormLineHeight;
constexpr int kDetailGap = 2;
constexpr int kValueGap = 12;
// The tool bar's speed buttons: 20-pixel pictures in 25-pixel buttons at the default font.
constexpr int kToolButtonGap = 7;
constexpr int kToolButtonSize = 25;
constexpr int kToolPictureInset = 5;
constexpr int kStatusBarHeight = 23;
constexpr int kStatusPanelWidth = 50;
constexpr int kStatusCountInset = 5;
constexpr int kStatusTextMargin = 8;

// The caption sits on the frame's top line, as the layout expects; styles that draw it above the
// frame would push the frame into the first row of the box. The line runs through its middle.
QString groupBoxStyle(int titleHeight) {
    return QStringLiteral("QGroupBox { border: 1px solid palette(mid); margin-top: %1px; }"
                          "QGroupBox::title { subcontrol-origin: margin; "
                          "subcontrol-position: top left; left: 6px; padding: 0 2px; }")
        .arg(titleHeight / 2);
}

QString latin(const char* text) {
    return QString::fromLatin1(text);
}

// A text the user reads, in the user's language where a translation has it.
QString shown(const char* text) {
    return QCoreApplication::translate("TForm1", text);
}

// The icon theme's picture of the command where the desktop has one; else our own, normal and
// disabled, at single and double density ("open.png", "open@2x.png", "open-disabled.png"...).
// A missing resource shows no picture.
QIcon toolPicture(const char* themeName, const char* picture) {
    QIcon own;
    for (const auto& [mode, state] : {std::pair{QIcon::Normal, ""}, std::pair{QIcon::Disabled, "-disabled"}})
        for (const char* density : {"", "@2x"}) {
            const QString file =
                QStringLiteral(":/icons/%1%2%3.png").arg(latin(picture), latin(state), latin(density));
            if (QFile::exists(file))
                own.addFile(file, QSize(), mode);
        }
    return QIcon::fromTheme(latin(themeName), own);
}

QToolButton* makeToolButton(QToolBar* bar, const char* name, const char* themeName, const char* picture,
                            const char* accessibleName) {
    auto* button = new QToolButton(bar);
    button->setObjectName(latin(name));
    button->setIcon(toolPicture(themeName, picture));
    button->setAutoRaise(true);
    // Speed buttons never take the focus.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAccessibleName(shown(accessibleName));
    bar->addWidget(button);
    return button;
}

QCheckBox* makeCheckBox(QGroupBox* group, const char* name, const char* caption, bool ticked) {
    auto* box = new QCheckBox(shown(caption), group);
    box->setObjectName(latin(name));
    box->setChecked(ticked);
    group->layout()->addWidget(box);
    return box;
}

QLabel* makeLabel(QWidget* parent, const char* name, const char* caption, Qt::Alignment alignment) {
    auto* label = new QLabel(shown(caption), parent);
    label->setObjectName(latin(name));
    label->setAlignment(alignment | Qt::AlignTop);
    // Texts from the catalogue file are shown as they are, never read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QAction* makeAction(QMenu* menu, const char* name, const char* caption) {
    QAction* action = menu->addAction(shown(caption));
    action->setObjectName(latin(name));
    return action;
}

// The platform's own keys for the command where Qt knows them, else the keys given; the menu shows
// them beside the caption, and they do nothing while the item is disabled.
void setKeys(QAction* action, QKeySequence::StandardKey standard, const QKeySequence& keys) {
    const QList<QKeySequence> platform = QKeySequence::keyBindings(standard);
    action->setShortcuts(platform.isEmpty() ? QList<QKeySequence>{keys} : platform);
}

QAction* makeSeparator(QMenu* menu, const char* name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(latin(name));
    return separator;
}

// The group's rows start below its title, whatever the title's font; the frame's own margins
// (from the style) are part of the distances asked for.
void fitGroupBox(QGroupBox& group, const QMargins& inner) {
    const int title = QFontMetrics(group.font()).height();
    group.setStyleSheet(groupBoxStyle(title));
    group.ensurePolished();
    const QMargins frame = group.contentsMargins();
    const QMargins wanted(inner.left(), title + inner.top(), inner.right(), inner.bottom());
    group.layout()->setContentsMargins(
        std::max(0, wanted.left() - frame.left()), std::max(0, wanted.top() - frame.top()),
        std::max(0, wanted.right() - frame.right()), std::max(0, wanted.bottom() - frame.bottom()));
}

// Qt lays a window out when it is first shown; the controls have their places before that, for
// whoever asks (the window's own sizing, the tests). Parents first, so that each layout works in
// its widget's final size.
void layOutUnshown(QWidget& top) {
    QList<QWidget*> widgets{&top};
    widgets += top.findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        // The dialogs it holds are windows of their own.
        QLayout* layout = widget->layout();
        if (!layout || widget->window() != top.window())
            continue;
        layout->activate();
        layout->setGeometry(widget->contentsRect());
    }
}

} // namespace

void TForm1::createLayout() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(latin(zv::appinfo::kTitle));
    setFont(zv::formFont());

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->installEventFilter(this);
    setCentralWidget(client);
    auto* clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(QMargins());
    clientLayout->setSpacing(0);

    createPanel(client);
    auto* toolRow = new QHBoxLayout;
    toolRow->setContentsMargins(kToolBarLeft, 0, kToolBarRightGap, 0);
    toolRow->addWidget(Panel1);
    clientLayout->addLayout(toolRow);

    zvselect = new QComboBox(client);
    zvselect->setObjectName(QStringLiteral("zvselect"));
    zvselect->setEditable(false);
    zvselect->setMinimumHeight(kSelectorHeight);
    zvselect->setAccessibleName(tr("CD"));
    zv::keepAccessibleName(*zvselect);

    titleModel = new zv::TitleListModel(*openDocument, *browsing, this);
    ZVDataList = new zv::TitleListView(client);
    ZVDataList->setObjectName(QStringLiteral("ZVDataList"));
    ZVDataList->setModel(titleModel);
    ZVDataList->setAccessibleName(tr("Titles"));
    ListSplitter = new zv::SplitHandle(client);
    ListSplitter->setObjectName(QStringLiteral("ListSplitter"));
    ListSplitter->setAccessibleName(tr("Divider between the titles and their details"));
    zv::setAccessibleRole(*ListSplitter, QAccessible::Separator);
    ListSplitter->setFixedWidth(kSplitWidth);
    preferredListWidth = zv::remembered::listWidth().value_or(kDefaultListWidth);
    // The splitter decides the list's width (fitToClientArea), never the list's own size hint.
    zvselect->setFixedWidth(kDefaultListWidth);
    ZVDataList->setFixedWidth(kDefaultListWidth);

    createFilter(client);
    createDetails(client);

    RichEdit1 = new QTextEdit(client);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setMinimumSize(kDescriptionSize);
    RichEdit1->setTabChangesFocus(true);
    RichEdit1->setAcceptRichText(true);
    RichEdit1->setAccessibleName(tr("Description"));
    // A view of the description: text typed there would be lost, a file dropped there belongs
    // to the window (opened or imported). Selecting and copying stay.
    RichEdit1->setReadOnly(true);
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    RichEdit1->setAcceptDrops(false);
    RichEdit1->viewport()->setAcceptDrops(false);

    // Left the selector over the title list; right the two groups over the description; the
    // splitter between them.
    auto* body = new QHBoxLayout;
    body->setContentsMargins(kBodyMargins);
    body->setSpacing(0);
    auto* listColumn = new QVBoxLayout;
    listColumn->setSpacing(0);
    listColumn->addSpacing(kSelectorTop);
    listColumn->addWidget(zvselect);
    listColumn->addSpacing(kSelectorGap);
    listColumn->addWidget(ZVDataList, 1);
    body->addLayout(listColumn);
    body->addWidget(ListSplitter);
    rightColumn = new QVBoxLayout;
    rightColumn->setSpacing(kGroupGap);
    auto* groups = new QHBoxLayout;
    groups->setSpacing(kGroupGap);
    groups->addWidget(GroupBox1);
    groups->addWidget(GroupBox2, 1);
    rightColumn->addLayout(groups);
    rightColumn->addWidget(RichEdit1, 1);
    body->addLayout(rightColumn, 1);
    clientLayout->addLayout(body, 1);

    createMenu();
    nameToolButtons();
    createStatusBar();
    createFileDialogs();
    setTabOrder();
    layoutForFont();
    // The menu bar and the status bar sit around the client area.
    resize(minimumSizeHint());
    client->resize(client->minimumSize());
    layOutUnshown(*client);
}

void TForm1::createPanel(QWidget* client) {
    // Named for what it holds: a screen reader says "tool bar" after the name itself.
    Panel1 = new QToolBar(tr("File commands"), client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // A tool bar, not a frame of buttons, to a screen reader; it stays where it is.
    Panel1->setAccessibleName(Panel1->windowTitle());
    Panel1->setMovable(false);
    Panel1->setFloatable(false);
    Panel1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    SpeedButton1 =
        makeToolButton(Panel1, "SpeedButton1", "document-open", "open", QT_TRANSLATE_NOOP("TForm1", "Open"));
    SpeedButton2 =
        makeToolButton(Panel1, "SpeedButton2", "document-save", "save", QT_TRANSLATE_NOOP("TForm1", "Save"));
    SpeedButton3 = makeToolButton(Panel1, "SpeedButton3", "application-exit", "exit",
                                  QT_TRANSLATE_NOOP("TForm1", "Exit"));
}

void TForm1::createFilter(QWidget* client) {
    GroupBox1 = new QGroupBox(tr("Filter"), client);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    // As wide as its boxes need, never wider.
    GroupBox1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    GroupBox1->setMinimumWidth(kFilterWidth);
    auto* rows = new QVBoxLayout(GroupBox1);
    rows->setSpacing(kCategoryGap);
    // All four boxes inside the group, where a screen reader finds them under "Filter".
    CheckGame = makeCheckBox(GroupBox1, "CheckGame", QT_TRANSLATE_NOOP("TForm1", "Games"), true);
    CheckAppl = makeCheckBox(GroupBox1, "CheckAppl", QT_TRANSLATE_NOOP("TForm1", "Applications"), true);
    CheckVar = makeCheckBox(GroupBox1, "CheckVar", QT_TRANSLATE_NOOP("TForm1", "Various"), false);
    CheckSearch = makeCheckBox(GroupBox1, "CheckSearch", QT_TRANSLATE_NOOP("TForm1", "Search result"), false);
    CheckSearch->setEnabled(false);
    // A taller neighbour leaves the room below the boxes.
    rows->addStretch(1);
}

void TForm1::createDetails(QWidget* client) {
    GroupBox2 = new QGroupBox(tr("Title information"), client);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* rows = new QGridLayout(GroupBox2);
    rows->setHorizontalSpacing(kValueGap);
    rows->setVerticalSpacing(kDetailGap);
    const Qt::Alignment right = Qt::AlignRight;
    Label3 = makeLabel(GroupBox2, "Label3", QT_TRANSLATE_NOOP("TForm1", "CD:"), right);
    Label4 = makeLabel(GroupBox2, "Label4", QT_TRANSLATE_NOOP("TForm1", "Type:"), right);
    Label5 = makeLabel(GroupBox2, "Label5", QT_TRANSLATE_NOOP("TForm1", "Size:"), right);
    Label6 = makeLabel(GroupBox2, "Label6", QT_TRANSLATE_NOOP("TForm1", "Publ:"), right);
    Label7 = makeLabel(GroupBox2, "Label7", QT_TRANSLATE_NOOP("TForm1", "Subject:"), right);
    Label1 = makeLabel(GroupBox2, "Label1", QT_TRANSLATE_NOOP("TForm1", "Disc:"), right);
    const Qt::Alignment left = Qt::AlignLeft;
    TxtCD = makeLabel(GroupBox2, "TxtCD", "", left);
    TxtType = makeLabel(GroupBox2, "TxtType", "", left);
    TxtSize = makeLabel(GroupBox2, "TxtSize", "", left);
    TxtPubl = makeLabel(GroupBox2, "TxtPubl", "", left);
    TxtSubject = makeLabel(GroupBox2, "TxtSubject", "", left);
    TxtDisc = makeLabel(GroupBox2, "TxtDisc", "", left);
    int row = 0;
    for (const auto& [caption, value] : detailRows()) {
        // The captions right-aligned in one column as wide as the widest; "Disc:" was drawn narrower.
        caption->setMinimumWidth(caption == Label1 ? kDiscCaptionWidth : kCaptionWidth);
        rows->addWidget(caption, row, 0, Qt::AlignRight | Qt::AlignTop);
        // A long value is cut at the group's edge; it never widens the window.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        rows->addWidget(value, row, 1);
        // Each value labelled by its caption, so that a screen reader reads them together.
        caption->setBuddy(value);
        rows->setRowMinimumHeight(row, kDetailHeight);
        ++row;
    }
    rows->setColumnStretch(1, 1);
    // A taller neighbour leaves the room below the rows.
    rows->setRowStretch(row, 1);
}

std::array<std::pair<QLabel*, QLabel*>, 6> TForm1::detailRows() const {
    return {{{Label3, TxtCD},
             {Label4, TxtType},
             {Label5, TxtSize},
             {Label6, TxtPubl},
             {Label7, TxtSubject},
             {Label1, TxtDisc}}};
}

// What follows the font: the groups' titles and rows, the tool buttons, the status bar, and with
// them the window's least size. The layouts do the rest.
void TForm1::layoutForFont() {
    // At least as tall as at the default font, and as tall as the text needs.
    for (QCheckBox* box : {CheckGame, CheckAppl, CheckVar, CheckSearch}) {
        box->setMinimumHeight(0);
        box->setMinimumHeight(std::max(kCategoryBoxHeight, box->sizeHint().height()));
    }
    fitGroupBox(*GroupBox1, kFilterMargins);
    fitGroupBox(*GroupBox2, kDetailsMargins);
    const int line = QFontMetrics(font()).height();
    // Pictures grow with the text beside them (the menu bar's), never below their drawn size.
    const int button = std::max(kToolButtonSize, line + kToolButtonSize - kFormLineHeight);
    for (QToolButton* speed : {SpeedButton1, SpeedButton2, SpeedButton3}) {
        speed->setFixedSize(button, button);
        speed->setIconSize(QSize(button - kToolPictureInset, button - kToolPictureInset));
    }
    Panel1->setIconSize(SpeedButton1->iconSize());
    // The style's margins would move the buttons off their places; the style resets them when it changes.
    Panel1->layout()->setContentsMargins(QMargins());
    Panel1->layout()->setSpacing(kToolButtonGap);
    // The status bar as tall as its text needs, never lower than at the default font.
    StatusBar1->setFixedHeight(std::max(kStatusBarHeight, line + kStatusTextMargin));
    fitMinimumSize();
    if (centralWidget())
        fitToClientArea(centralWidget()->size());
}

// The layouts' least client area with the title list at its default width: the list's own width is
// the user's (the splitter), and never makes the window larger.
QSize TForm1::leastClientSize() const {
    QLayout* client = centralWidget()->layout();
    client->invalidate();
    client->activate();
    const QSize least = client->totalMinimumSize();
    return {least.width() - ZVDataList->minimumWidth() + kDefaultListWidth, least.height()};
}

// The list as wide as the user left it, as far as the right-hand side keeps the room its layout needs.
int TForm1::listWidthFor(int wanted) const {
    const int others = kBodyMargins.left() + kBodyMargins.right() + ListSplitter->width() +
                       rightColumn->minimumSize().width();
    const int room = centralWidget()->width() - others;
    return std::clamp(wanted, kMinListWidth, std::max(kMinListWidth, room));
}

// The default size is the smallest unless the screen is smaller: then the description and the list
// give way, down to a few lines, so that the whole window can be on the screen.
void TForm1::fitMinimumSize() {
    RichEdit1->setMinimumSize(kDescriptionSize);
    // A selector taller than planned takes its room from the list, not from the window.
    const int listHeight = kListHeight + kSelectorHeight - zvselect->sizeHint().height();
    ZVDataList->setMinimumHeight(listHeight);
    QSize least = leastClientSize();
    if (const QScreen* shown = screen()) {
        const QSize frame = frameGeometry().size() - geometry().size();
        const QSize around(0, menuBar()->sizeHint().height() + StatusBar1->height());
        const QSize room = shown->availableGeometry().size() - frame - around;
        const QSize over = (least - room).expandedTo(QSize(0, 0));
        if (!over.isNull()) {
            RichEdit1->setMinimumSize((kDescriptionSize - over).expandedTo(kLeastDescriptionSize));
            ZVDataList->setMinimumHeight(std::max(kLeastListHeight, listHeight - over.height()));
            least = leastClientSize().boundedTo(room);
        }
    }
    centralWidget()->setMinimumSize(least);
    // The window's own minimum follows now, not at the next layout pass, so that a resize may use it.
    if (isVisible())
        layout()->activate();
}

// The window, its frame included, inside the screen's available area: never larger, never across its edge.
void TForm1::fitToScreen() {
    const QScreen* shown = screen();
    if (!shown || isMaximized() || isFullScreen())
        return;
    fitMinimumSize();
    const QRect available = shown->availableGeometry();
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(size().boundedTo(available.size() - frame));
    const QRect outer = frameGeometry();
    const QPoint inside(std::clamp(outer.left(), available.left(),
                                   std::max(available.left(), available.right() + 1 - outer.width())),
                        std::clamp(outer.top(), available.top(),
                                   std::max(available.top(), available.bottom() + 1 - outer.height())));
    move(pos() + inside - outer.topLeft());
}

// On another screen, a least size that fits that screen (Qt scales the whole window to the
// screen's resolution itself). The window is not moved: the user may be dragging it there.
void TForm1::followScreen() {
    const QScreen* shown = screen();
    if (!shown)
        return;
    fitMinimumSize();
    if (isMaximized() || isFullScreen())
        return;
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(size().boundedTo(shown->availableGeometry().size() - frame));
}

void TForm1::createMenu() {
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    File1 = menuBar()->addMenu(tr("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    Open1 = makeAction(File1, "Open1", QT_TRANSLATE_NOOP("TForm1", "&Open"));
    OpenRecent1 = File1->addMenu(tr("Open &Recent"));
    OpenRecent1->setObjectName(QStringLiteral("OpenRecent1"));
    OpenRecent1->menuAction()->setObjectName(QStringLiteral("OpenRecentMenu1"));
    N1 = makeSeparator(File1, "N1");
    Save1 = makeAction(File1, "Save1", QT_TRANSLATE_NOOP("TForm1", "&Save"));
    Save1->setEnabled(false);
    SaveAs1 = makeAction(File1, "SaveAs1", QT_TRANSLATE_NOOP("TForm1", "Save &As..."));
    SaveAs1->setEnabled(false);
    N3 = makeSeparator(File1, "N3");
    Import1 = makeAction(File1, "Import1", QT_TRANSLATE_NOOP("TForm1", "&Import..."));
    Export1 = makeAction(File1, "Export1", QT_TRANSLATE_NOOP("TForm1", "&Export..."));
    N4 = makeSeparator(File1, "N4");
    Exit1 = makeAction(File1, "Exit1", QT_TRANSLATE_NOOP("TForm1", "E&xit"));

    Search1 = menuBar()->addMenu(tr("&Search"));
    Search1->setObjectName(QStringLiteral("Search1"));
    Findtitle1 = makeAction(Search1, "Findtitle1", QT_TRANSLATE_NOOP("TForm1", "Find title..."));
    Findindescription1 =
        makeAction(Search1, "Findindescription1", QT_TRANSLATE_NOOP("TForm1", "Find in description..."));

    View1 = menuBar()->addMenu(tr("&View"));
    View1->setObjectName(QStringLiteral("View1"));
    CdOverview1 = makeAction(View1, "CdOverview1", QT_TRANSLATE_NOOP("TForm1", "CD &overview..."));

    Script1 = menuBar()->addAction(tr("Script"));
    Script1->setObjectName(QStringLiteral("Script1"));
    About1 = menuBar()->addAction(tr("About"));
    About1->setObjectName(QStringLiteral("About1"));

    setKeys(Open1, QKeySequence::Open, Qt::CTRL | Qt::Key_O);
    setKeys(Save1, QKeySequence::Save, Qt::CTRL | Qt::Key_S);
    setKeys(SaveAs1, QKeySequence::SaveAs, Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    Import1->setShortcut(Qt::CTRL | Qt::Key_I);
    Export1->setShortcut(Qt::CTRL | Qt::Key_E);
    setKeys(Exit1, QKeySequence::Quit, Qt::CTRL | Qt::Key_Q);
    setKeys(Findtitle1, QKeySequence::Find, Qt::CTRL | Qt::Key_F);
    Findindescription1->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_F);
    Script1->setShortcut(Qt::CTRL | Qt::Key_R);
    CdOverview1->setShortcut(Qt::CTRL | Qt::Key_D);
}

// Each command's action names it and its keys; its tool button shows the action's tip.
void TForm1::nameToolButtons() {
    const auto tip = [](QToolButton* button, const QString& command, QAction* action) {
        const QString keys = action->shortcut().toString(QKeySequence::NativeText);
        action->setToolTip(keys.isEmpty() ? command : QStringLiteral("%1 (%2)").arg(command, keys));
        button->setToolTip(action->toolTip());
    };
    tip(SpeedButton1, tr("Open"), Open1);
    tip(SpeedButton2, tr("Save"), Save1);
    tip(SpeedButton3, tr("Exit"), Exit1);
}

void TForm1::createStatusBar() {
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(kStatusBarHeight);
    StatusPanel = new QLabel(StatusBar1);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    StatusPanel->setMinimumWidth(kStatusPanelWidth);
    StatusBar1->addWidget(StatusPanel, 1);
    StatusCount = new QLabel(StatusBar1);
    StatusCount->setObjectName(QStringLiteral("StatusCount"));
    // Without a size grip the count would touch the window's edge.
    StatusCount->setContentsMargins(0, 0, kStatusCountInset, 0);
    StatusBar1->addPermanentWidget(StatusCount);
    setStatusBar(StatusBar1);
}

void TForm1::createFileDialogs() {
    const auto make = [this](const char* name, QFileDialog::AcceptMode mode, QFileDialog::FileMode files) {
        auto* dialog = new zv::FileDialog(this);
        dialog->setObjectName(latin(name));
        dialog->setAcceptMode(mode);
        dialog->setFileMode(files);
        return dialog;
    };
    OpenDialog1 = make("OpenDialog1", QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
    OpenDialog1->setWindowTitle(tr("Open Zelvador Database"));
    SaveDialog1 = make("SaveDialog1", QFileDialog::AcceptSave, QFileDialog::AnyFile);
    SaveDialog1->setDefaultSuffix(QStringLiteral("zdb"));
    OpenDialog2 = make("OpenDialog2", QFileDialog::AcceptOpen, QFileDialog::AnyFile);
}

void TForm1::setTabOrder() {
    const QWidget* order[] = {ZVDataList, RichEdit1, zvselect, CheckGame, CheckAppl, CheckVar, CheckSearch};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));
}

void TForm1::fitToClientArea(const QSize&) {
    // The title list takes the width the splitter gives it; the layouts do the rest.
    if (!RichEdit1)
        return; // still being built
    const int width = listWidthFor(preferredListWidth);
    zvselect->setFixedWidth(width);
    ZVDataList->setFixedWidth(width);
    // Placed now, not at the next layout pass, so that whoever moved the splitter sees it moved.
    centralWidget()->layout()->activate();
}

void TForm1::connectSplitter() {
    auto* handle = static_cast<zv::SplitHandle*>(ListSplitter);
    connect(handle, &zv::SplitHandle::dragged, this, &TForm1::moveSplit);
    connect(handle, &zv::SplitHandle::released, this,
            [this] { zv::remembered::setListWidth(preferredListWidth); });
    connect(handle, &zv::SplitHandle::resetAsked, this, [this] {
        moveSplit(kBodyMargins.left() + kDefaultListWidth);
        zv::remembered::setListWidth(preferredListWidth);
    });
}

// Size, place and maximised state as the user left them; the first start keeps the default ones.
void TForm1::restoreWindowState() {
    const QByteArray geometry = zv::remembered::windowGeometry();
    geometryRestored = !geometry.isEmpty() && restoreGeometry(geometry);
}

void TForm1::saveWindowState() {
    zv::remembered::setWindowGeometry(saveGeometry());
}

void TForm1::moveSplit(int x) {
    preferredListWidth = listWidthFor(x - kBodyMargins.left());
    fitToClientArea(centralWidget()->size());
}

void TForm1::setDetail(QLabel* label, const QString& text) {
    label->setText(text);
}
