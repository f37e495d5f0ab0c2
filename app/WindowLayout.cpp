// The main window's controls: where each sits, its caption and its keys, and how the growing ones
// follow the window's size.
#include "FileDialog.h"
#include "SplitHandle.h"
#include "TitleListView.h"
#include "WindowSettings.h"
#include "core/TitleListModel.h"
#include "widgets/AccessibleRole.h"
#include "widgets/AppInfo.h"
#include "widgets/CaptionFit.h"
#include "widgets/FormFont.h"
#include "zelvador1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <utility>

namespace {

constexpr int kClientWidth = 640;
constexpr int kStatusBarHeight = 23;
constexpr int kClientHeight = 382 - kStatusBarHeight;
// The controls that grow with the window, at the window's default size.
constexpr QRect kPanelRect(0, 0, 633, 25);
constexpr QRect kSelectorRect(8, 40, 177, 21);
constexpr QRect kListRect(8, 72, 177, 281);
constexpr QRect kFilterRect(200, 32, 113, 113);
constexpr QRect kDetailsRect(320, 32, 313, 113);
constexpr QRect kDescriptionRect(200, 152, 433, 201);
// The splitter fills the gap between the list and the right-hand side, from the top of the boxes.
constexpr int kSplitTop = kFilterRect.top();
constexpr int kSplitWidth = kFilterRect.left() - kListRect.left() - kListRect.width();
// Narrower than this, a list shows too little of any name.
constexpr int kMinListWidth = 100;
// In the Filter group.
constexpr int kCategoryBoxLeft = 8;
constexpr int kStatusPanelWidth = 50;
constexpr int kToolButtonSize = 25;
constexpr int kToolPictureSize = 20;
// The detail rows at the default font; a taller font makes each row as tall as its line.
constexpr int kDetailHeight = 13;
constexpr int kDetailTop = 15;
constexpr int kDetailPitch = 15;
constexpr int kDetailsBottomMargin = 10;
constexpr int kCaptionRight = 47;
constexpr int kValueGap = 13;
// A caption that grows towards its group box's frame stops this far from it, not on it.
constexpr int kCaptionInset = 5;

// The caption sits on the frame's top line, as the layout expects; styles that draw it above
// the frame would push the frame into the first row of the box.
const QString kGroupBoxStyle = QStringLiteral("QGroupBox { border: 1px solid palette(mid); margin-top: 6px; }"
                                              "QGroupBox::title { subcontrol-origin: margin; "
                                              "subcontrol-position: top left; left: 6px; padding: 0 2px; }");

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

QToolButton* makeToolButton(QWidget* parent, const char* name, int left, const char* themeName,
                            const char* picture, const char* accessibleName) {
    auto* button = new QToolButton(parent);
    button->setObjectName(latin(name));
    button->setGeometry(left, 0, kToolButtonSize, kToolButtonSize);
    button->setIcon(toolPicture(themeName, picture));
    button->setIconSize(QSize(kToolPictureSize, kToolPictureSize));
    button->setAutoRaise(true);
    // Speed buttons never take the focus.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAccessibleName(shown(accessibleName));
    return button;
}

QCheckBox* makeCheckBox(QWidget* parent, const char* name, const char* caption, const QRect& geometry,
                        bool ticked) {
    auto* box = new QCheckBox(shown(caption), parent);
    box->setObjectName(latin(name));
    box->setGeometry(geometry);
    box->setChecked(ticked);
    return box;
}

QLabel* makeLabel(QWidget* parent, const char* name, const char* caption, const QRect& geometry,
                  Qt::Alignment alignment) {
    auto* label = new QLabel(shown(caption), parent);
    label->setObjectName(latin(name));
    label->setGeometry(geometry);
    label->setAlignment(alignment | Qt::AlignTop);
    // Texts from the catalogue file are shown as they are, never read as markup.
    label->setTextFormat(Qt::PlainText);
    if (!label->text().isEmpty())
        zv::fitCaption(*label, alignment, parent->rect().adjusted(kCaptionInset, 0, -kCaptionInset, 0));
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

} // namespace

void TForm1::createLayout() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(latin(zv::appinfo::kTitle));
    setFont(zv::formFont());

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    // The default size is the smallest; a larger window gives the list and the description more room.
    client->setMinimumSize(kClientWidth, kClientHeight);
    client->installEventFilter(this);
    setCentralWidget(client);

    createPanel(client);
    zvselect = new QComboBox(client);
    zvselect->setObjectName(QStringLiteral("zvselect"));
    zvselect->setGeometry(kSelectorRect);
    zvselect->setEditable(false);
    zv::keepAccessibleName(*zvselect);
    zvselect->setAccessibleName(tr("CD"));

    titleModel = new zv::TitleListModel(*openDocument, *browsing, this);
    ZVDataList = new zv::TitleListView(client);
    ZVDataList->setObjectName(QStringLiteral("ZVDataList"));
    ZVDataList->setGeometry(kListRect);
    ZVDataList->setModel(titleModel);
    ZVDataList->setAccessibleName(tr("Titles"));
    ListSplitter = new zv::SplitHandle(client);
    ListSplitter->setObjectName(QStringLiteral("ListSplitter"));
    ListSplitter->setAccessibleName(tr("Divider between the titles and their details"));
    zv::setAccessibleRole(*ListSplitter, QAccessible::Separator);
    ListSplitter->setGeometry(kListRect.right() + 1, kSplitTop, kSplitWidth,
                              kListRect.bottom() + 1 - kSplitTop);
    preferredListWidth = zv::remembered::listWidth().value_or(kListRect.width());

    createFilter(client);
    createDetails(client);

    RichEdit1 = new QTextEdit(client);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(kDescriptionRect);
    RichEdit1->setTabChangesFocus(true);
    RichEdit1->setAcceptRichText(true);
    RichEdit1->setAccessibleName(tr("Description"));
    // Files dropped on it go to the window (opened or imported), never into the text.
    RichEdit1->setAcceptDrops(false);
    RichEdit1->viewport()->setAcceptDrops(false);
    // A view of the description: text typed there would be lost, a file dropped there belongs
    // to the window. Selecting and copying stay.
    RichEdit1->setReadOnly(true);
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    RichEdit1->setAcceptDrops(false);
    RichEdit1->viewport()->setAcceptDrops(false);

    createMenu();
    nameToolButtons();
    createStatusBar();
    createFileDialogs();
    setTabOrder();
    layoutForFont();
    // The menu bar and the status bar sit around the client area.
    resize(minimumSizeHint());
}

void TForm1::createPanel(QWidget* client) {
    Panel1 = new QFrame(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(kPanelRect);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    zv::setAccessibleRole(*Panel1, QAccessible::ToolBar);
    Panel1->setAccessibleName(tr("Tool bar"));
    SpeedButton1 = makeToolButton(Panel1, "SpeedButton1", 8, "document-open", "open",
                                  QT_TRANSLATE_NOOP("TForm1", "Open"));
    SpeedButton2 = makeToolButton(Panel1, "SpeedButton2", 40, "document-save", "save",
                                  QT_TRANSLATE_NOOP("TForm1", "Save"));
    SpeedButton3 = makeToolButton(Panel1, "SpeedButton3", 72, "application-exit", "exit",
                                  QT_TRANSLATE_NOOP("TForm1", "Exit"));
}

void TForm1::createFilter(QWidget* client) {
    GroupBox1 = new QGroupBox(tr("Filter"), client);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(kFilterRect);
    GroupBox1->setStyleSheet(kGroupBoxStyle);
    // All four boxes inside the group, where a screen reader finds them under "Filter".
    CheckGame = makeCheckBox(GroupBox1, "CheckGame", QT_TRANSLATE_NOOP("TForm1", "Games"),
                             QRect(kCategoryBoxLeft, 16, 97, 17), true);
    CheckAppl = makeCheckBox(GroupBox1, "CheckAppl", QT_TRANSLATE_NOOP("TForm1", "Applications"),
                             QRect(kCategoryBoxLeft, 40, 97, 17), true);
    CheckVar = makeCheckBox(GroupBox1, "CheckVar", QT_TRANSLATE_NOOP("TForm1", "Various"),
                            QRect(kCategoryBoxLeft, 64, 97, 17), false);
    CheckSearch = makeCheckBox(GroupBox1, "CheckSearch", QT_TRANSLATE_NOOP("TForm1", "Search result"),
                               QRect(8, 88, 97, 17), false);
    CheckSearch->setEnabled(false);
    // The four boxes must stay inside the frame they appear in.
    const QRect frame = QRect(QPoint(), GroupBox1->size()).adjusted(2, 0, -2, 0);
    for (QCheckBox* box : {CheckGame, CheckAppl, CheckVar, CheckSearch})
        zv::fitCaption(*box, Qt::AlignLeft, frame);
}

void TForm1::createDetails(QWidget* client) {
    GroupBox2 = new QGroupBox(tr("Title information"), client);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(kDetailsRect);
    GroupBox2->setStyleSheet(kGroupBoxStyle);
    const Qt::Alignment right = Qt::AlignRight;
    Label3 = makeLabel(GroupBox2, "Label3", QT_TRANSLATE_NOOP("TForm1", "CD:"),
                       QRect(8, 15, 40, kDetailHeight), right);
    Label4 = makeLabel(GroupBox2, "Label4", QT_TRANSLATE_NOOP("TForm1", "Type:"),
                       QRect(8, 30, 40, kDetailHeight), right);
    Label5 = makeLabel(GroupBox2, "Label5", QT_TRANSLATE_NOOP("TForm1", "Size:"),
                       QRect(8, 45, 40, kDetailHeight), right);
    Label6 = makeLabel(GroupBox2, "Label6", QT_TRANSLATE_NOOP("TForm1", "Publ:"),
                       QRect(8, 60, 40, kDetailHeight), right);
    Label7 = makeLabel(GroupBox2, "Label7", QT_TRANSLATE_NOOP("TForm1", "Subject:"),
                       QRect(8, 75, 40, kDetailHeight), right);
    Label1 = makeLabel(GroupBox2, "Label1", QT_TRANSLATE_NOOP("TForm1", "Disc:"),
                       QRect(24, 90, 24, kDetailHeight), right);
    const Qt::Alignment left = Qt::AlignLeft;
    TxtCD = makeLabel(GroupBox2, "TxtCD", "", QRect(60, 15, 0, kDetailHeight), left);
    TxtType = makeLabel(GroupBox2, "TxtType", "", QRect(60, 30, 0, kDetailHeight), left);
    TxtSize = makeLabel(GroupBox2, "TxtSize", "", QRect(60, 45, 0, kDetailHeight), left);
    TxtPubl = makeLabel(GroupBox2, "TxtPubl", "", QRect(60, 60, 0, kDetailHeight), left);
    TxtSubject = makeLabel(GroupBox2, "TxtSubject", "", QRect(60, 75, 0, kDetailHeight), left);
    TxtDisc = makeLabel(GroupBox2, "TxtDisc", "", QRect(60, 90, 0, kDetailHeight), left);
    // Each value labelled by its caption, so that a screen reader reads them together.
    for (const auto& [caption, value] : detailRows())
        caption->setBuddy(value);
}

std::array<std::pair<QLabel*, QLabel*>, 6> TForm1::detailRows() const {
    return {{{Label3, TxtCD},
             {Label4, TxtType},
             {Label5, TxtSize},
             {Label6, TxtPubl},
             {Label7, TxtSubject},
             {Label1, TxtDisc}}};
}

// Rows as tall as the font's line, moving down as needed; the caption column as wide as its widest
// caption once the font is larger than the default one (at the default font the value column stays
// where it always was).
void TForm1::layoutDetails() {
    const int lineHeight = std::max(kDetailHeight, QFontMetrics(font()).height());
    const int pitch = kDetailPitch + lineHeight - kDetailHeight;
    int widest = 0;
    for (const auto& [caption, value] : detailRows()) {
        caption->setFont(QFont()); // inherit again, unnarrowed
        widest = std::max(widest, caption->sizeHint().width());
    }
    const int captionRight =
        lineHeight > kDetailHeight ? std::max(kCaptionRight, kCaptionInset + widest - 1) : kCaptionRight;
    const QRect bounds = GroupBox2->rect().adjusted(kCaptionInset, 0, -kCaptionInset, 0);
    int top = kDetailTop;
    int stretch = QFont::Unstretched;
    for (const auto& [caption, value] : detailRows()) {
        const int width = (caption == Label1 ? 24 : 40) + captionRight - kCaptionRight;
        caption->setGeometry(captionRight + 1 - width, top, width, lineHeight);
        zv::fitCaption(*caption, Qt::AlignRight, bounds);
        if (caption->font().stretch() != QFont::AnyStretch)
            stretch = std::min(stretch, caption->font().stretch());
        value->setGeometry(captionRight + kValueGap, top, value->width(), lineHeight);
        top += pitch;
    }
    // One font for all captions: where one had to be narrowed, all are.
    if (stretch != QFont::Unstretched)
        for (const auto& [caption, value] : detailRows()) {
            QFont narrowed = caption->font();
            narrowed.setStretch(stretch);
            caption->setFont(narrowed);
            const QRect planned = caption->geometry();
            const int width = std::max(caption == Label1 ? 24 : 40, caption->sizeHint().width());
            caption->setGeometry(planned.right() + 1 - width, planned.top(), width, planned.height());
        }
    detailGrowth = top - pitch + lineHeight + kDetailsBottomMargin - kDetailsRect.height();
}

void TForm1::layoutForFont() {
    layoutDetails();
    // The status bar as tall as its text needs, never lower than at the default font.
    StatusBar1->setFixedHeight(std::max(kStatusBarHeight, QFontMetrics(font()).height() + 8));
    fitMinimumSize();
    if (centralWidget())
        fitToClientArea(centralWidget()->size());
}

// The default size is the smallest unless the screen is smaller: then the list and the description
// give way, so that the whole window can be on the screen.
void TForm1::fitMinimumSize() {
    QSize least(kClientWidth, kClientHeight + detailGrowth);
    if (const QScreen* shown = screen()) {
        const QSize frame = frameGeometry().size() - geometry().size();
        const QSize around(0, menuBar()->sizeHint().height() + StatusBar1->height());
        least = least.boundedTo(shown->availableGeometry().size() - frame - around);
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
    StatusCount->setContentsMargins(0, 0, kCaptionInset, 0);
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

void TForm1::fitToClientArea(const QSize& area) {
    // The title list grows in height (and in width as far as the splitter says), the tool bar in
    // width, the details in width and the description both ways; the filter keeps its size
    // beside the list. At the default size everything is where the layout puts it.
    if (!RichEdit1)
        return; // still being built
    // Negative where a small screen made the window smaller than its default size.
    const int wider = area.width() - kClientWidth;
    const int taller = area.height() - kClientHeight;
    const int listWidth =
        std::clamp(preferredListWidth, kMinListWidth, std::max(kMinListWidth, kListRect.width() + wider));
    const int shift = listWidth - kListRect.width();
    Panel1->setGeometry(kPanelRect.adjusted(0, 0, wider, 0));
    zvselect->setGeometry(kSelectorRect.adjusted(0, 0, shift, 0));
    ZVDataList->setGeometry(kListRect.adjusted(0, 0, shift, taller));
    ListSplitter->setGeometry(kListRect.right() + 1 + shift, kSplitTop, kSplitWidth,
                              kListRect.bottom() + 1 + taller - kSplitTop);
    GroupBox1->move(kFilterRect.left() + shift, kFilterRect.top());
    GroupBox2->setGeometry(kDetailsRect.adjusted(shift, 0, wider, detailGrowth));
    RichEdit1->setGeometry(kDescriptionRect.adjusted(shift, detailGrowth, wider, taller));
}

void TForm1::connectSplitter() {
    auto* handle = static_cast<zv::SplitHandle*>(ListSplitter);
    connect(handle, &zv::SplitHandle::dragged, this, &TForm1::moveSplit);
    connect(handle, &zv::SplitHandle::released, this,
            [this] { zv::remembered::setListWidth(preferredListWidth); });
    connect(handle, &zv::SplitHandle::resetAsked, this, [this] {
        moveSplit(kListRect.right() + 1);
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
    const int wider = centralWidget()->width() - kClientWidth;
    preferredListWidth =
        std::clamp(x - kListRect.left(), kMinListWidth, std::max(kMinListWidth, kListRect.width() + wider));
    fitToClientArea(centralWidget()->size());
}

void TForm1::setDetail(QLabel* label, const QString& text) {
    label->setText(text);
    label->resize(label->sizeHint().width(), label->height());
}
