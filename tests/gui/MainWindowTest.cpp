#include "app/ZelvadorApplication.h"
#include "app/zelvador1.h"
#include "catalogue/Database.h"
#include "gui/support/WindowFixture.h"
#include "platform/Errors.h"
#include "platform/SaveBackup.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <new>
#include <optional>
#include <vector>

using namespace zvtest;

namespace {

// Shared by the test that records the start-up warning and the one that meets it as a real dialog,
// so both hold the window to the same wording.
const QString kNotFoundText = QStringLiteral(
    "Zelvador database file not found.\nPlease locate the file by selecting Open from the file menu.");

// The geometry is relative to the named parent, not to the window. CheckSearch at (8, 88) in
// GroupBox1, itself at (200, 32), lands at (208, 120) in the client area, 24 below CheckVar, which
// is a child of ClientArea at (208, 96).
struct Placement {
    const char* name;
    const char* parent;
    QRect geometry;
};

// A control whose text or style asks for more room than planned (the platform's font is wider
// than the form's, a style's check box taller) grows by that, keeping the edge its text is
// aligned to; everything else sits exactly where the form has it.
void expectPlaced(const QWidget& widget, const QRect& planned) {
    const QSize size = planned.size().expandedTo(widget.sizeHint());
    const auto* label = qobject_cast<const QLabel*>(&widget);
    if (label && label->alignment().testFlag(Qt::AlignRight)) {
        EXPECT_EQ(widget.geometry(), QRect(QPoint(planned.right() + 1 - size.width(), planned.y()), size));
    } else {
        EXPECT_EQ(widget.geometry(), QRect(planned.topLeft(), size));
    }
}

TEST(MainWindowLayout, ControlsSitWhereTheLayoutPutsThem) {
    TForm1 form;
    for (const QCheckBox* box : {ui(form).CheckGame, ui(form).CheckAppl, ui(form).CheckVar})
        ASSERT_EQ(box->width(), ui(form).CheckSearch->width());
    EXPECT_GE(ui(form).CheckSearch->width(), ui(form).CheckSearch->sizeHint().width());
    // The selector as tall as its style draws it (22 pixels in some): the list starts that much lower.
    const int selectorTaller = std::max(0, ui(form).zvselect->sizeHint().height() - 21);
    const Placement placements[] = {
        {"Panel1", "ClientArea", {8, 0, 625, 25}},
        {"zvselect", "ClientArea", {8, 40, 177, 21}},
        {"ZVDataList", "ClientArea", {8, 72 + selectorTaller, 177, 281 - selectorTaller}},
        {"ListSplitter", "ClientArea", {185, 32, 15, 321}},
        {"GroupBox1", "ClientArea", {200, 32, 113, 113}},
        {"CheckGame", "GroupBox1", {8, 16, 97, 17}},
        {"CheckAppl", "GroupBox1", {8, 40, 97, 17}},
        {"CheckVar", "GroupBox1", {8, 64, 97, 17}},
        {"CheckSearch", "GroupBox1", {8, 88, 97, 17}},
        {"GroupBox2", "ClientArea", {320, 32, 313, 113}},
        {"RichEdit1", "ClientArea", {200, 152, 433, 201}},
    };
    for (const Placement& placement : placements) {
        SCOPED_TRACE(placement.name);
        const auto* widget = form.findChild<QWidget*>(QString::fromLatin1(placement.name));
        ASSERT_NE(widget, nullptr);
        if (widget == ui(form).ZVDataList)
            EXPECT_EQ(widget->geometry(), placement.geometry);
        else if (const auto* box = qobject_cast<const QCheckBox*>(widget))
            // The boxes share one width, the widest box's if that is wider than planned.
            EXPECT_EQ(box->geometry(),
                      QRect(placement.geometry.topLeft(), QSize(std::max(97, ui(form).CheckSearch->width()),
                                                                std::max(17, box->sizeHint().height()))));
        else
            expectPlaced(*widget, placement.geometry);
        EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromLatin1(placement.parent));
        // Grown controls stay inside their group box.
        if (widget->parentWidget() != form.centralWidget()) {
            EXPECT_TRUE(widget->parentWidget()->rect().contains(widget->geometry())) << placement.name;
        }
    }
    // A tool bar that stays where it is, its speed buttons where the form's panel had them.
    EXPECT_FALSE(ui(form).Panel1->isMovable());
    EXPECT_FALSE(ui(form).Panel1->isFloatable());
    const std::pair<QToolButton*, int> buttons[] = {
        {ui(form).SpeedButton1, 8}, {ui(form).SpeedButton2, 40}, {ui(form).SpeedButton3, 72}};
    for (const auto& [button, left] : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_EQ(button->parentWidget(), ui(form).Panel1);
        EXPECT_EQ(QRect(button->mapTo(form.centralWidget(), QPoint()), button->size()),
                  QRect(left, 0, 25, 25));
    }
}

// The captions right-aligned in one column, 40 pixels wide or as wide as the widest caption needs,
// 8 pixels from the frame; each value 12 pixels right of it, one row every 15 pixels.
int captionColumnRight(const TForm1& form) {
    int widest = 40;
    for (const QLabel* caption : {ui(form).Label3, ui(form).Label4, ui(form).Label5, ui(form).Label6,
                                  ui(form).Label7, ui(form).Label1})
        widest = std::max(widest, caption->sizeHint().width());
    return 8 + widest - 1;
}

TEST(MainWindowLayout, ValueFieldsStartAtTheirColumn) {
    TForm1 form;
    const std::pair<const char*, int> fields[] = {{"TxtCD", 15},   {"TxtType", 30},    {"TxtSize", 45},
                                                  {"TxtPubl", 60}, {"TxtSubject", 75}, {"TxtDisc", 90}};
    for (const auto& [name, top] : fields) {
        SCOPED_TRACE(name);
        const auto* label = form.findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->pos(), QPoint(captionColumnRight(form) + 13, top));
        EXPECT_EQ(label->height(), 13);
        // To the group's inner edge, so that a long value is seen as far as there is room.
        EXPECT_EQ(label->geometry().right(), ui(form).GroupBox2->width() - 9);
        EXPECT_EQ(label->parentWidget(), ui(form).GroupBox2);
        EXPECT_TRUE(label->text().isEmpty());
    }
}

TEST(MainWindowLayout, CaptionsAreTheirsAndFitTheirControls) {
    TForm1 form;
    const std::pair<const char*, const char*> captions[] = {
        {"CheckGame", "Games"},  {"CheckAppl", "Applications"},
        {"CheckVar", "Various"}, {"CheckSearch", "Search result"},
        {"Label3", "CD:"},       {"Label4", "Type:"},
        {"Label5", "Size:"},     {"Label6", "Publ:"},
        {"Label7", "Subject:"},  {"Label1", "Disc:"}};
    for (const auto& [name, caption] : captions) {
        SCOPED_TRACE(name);
        const auto* widget = form.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(widget, nullptr);
        const QString text = widget->property("text").toString();
        EXPECT_EQ(text, QString::fromLatin1(caption));
        // Check boxes give room to their tick mark; labels must hold their text.
        EXPECT_LE(widget->sizeHint().width(), widget->width());
    }
    EXPECT_EQ(ui(form).GroupBox1->title(), QStringLiteral("Filter"));
    EXPECT_EQ(ui(form).GroupBox2->title(), QStringLiteral("Title information"));
}

// The captions share their column's right edge, at 47 where the form's font is narrow enough,
// and keep clear of the group box's frame; each holds its text in the one font of all captions.
TEST(MainWindowLayout, CaptionsShareTheirColumnClearOfTheFrame) {
    TForm1 form;
    EXPECT_GE(captionColumnRight(form), 47);
    int top = 15;
    for (const QLabel* caption : {ui(form).Label3, ui(form).Label4, ui(form).Label5, ui(form).Label6,
                                  ui(form).Label7, ui(form).Label1}) {
        SCOPED_TRACE(caption->objectName().toStdString());
        EXPECT_GE(caption->geometry().left(), 5);
        EXPECT_LE(caption->sizeHint().width(), caption->width());
        EXPECT_EQ(caption->geometry().right(), captionColumnRight(form));
        EXPECT_EQ(caption->y(), top);
        EXPECT_EQ(caption->height(), 13);
        EXPECT_GE(caption->width(), caption == ui(form).Label1 ? 24 : 40);
        EXPECT_EQ(caption->font(), ui(form).Label3->font());
        top += 15;
    }
}

TEST(MainWindowLayout, WindowHasItsDefaultClientAreaAndOneStatusPanel) {
    MessageBoxRecorder boxes;
    TForm1 form;
    showWindow(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Zelvador Database"));
    EXPECT_EQ(form.centralWidget()->size().width(), 640);
    EXPECT_EQ(form.centralWidget()->height() + ui(form).StatusBar1->height(), 382);
    // The default size is also the smallest; the window may grow.
    EXPECT_EQ(form.minimumSize(), form.size());
    EXPECT_EQ(form.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_FALSE(ui(form).StatusBar1->isSizeGripEnabled());
    EXPECT_EQ(ui(form).StatusPanel->parentWidget(), ui(form).StatusBar1);
    EXPECT_GE(ui(form).StatusPanel->minimumWidth(), 50);
    EXPECT_TRUE(ui(form).CheckGame->isChecked());
    EXPECT_TRUE(ui(form).CheckAppl->isChecked());
    EXPECT_FALSE(ui(form).CheckVar->isChecked());
    EXPECT_FALSE(ui(form).CheckSearch->isChecked());
    EXPECT_FALSE(ui(form).CheckSearch->isEnabled());
    EXPECT_TRUE(ui(form).RichEdit1->isReadOnly());
}

// What a larger window does to each control: grown by the extra width and height, or not.
struct Growth {
    const char* name;
    bool wider;
    bool taller;
};

const Growth kGrowth[] = {
    {"Panel1", true, false},       {"ZVDataList", false, true}, {"RichEdit1", true, true},
    {"zvselect", false, false},    {"GroupBox1", false, false}, {"CheckGame", false, false},
    {"CheckAppl", false, false},   {"CheckVar", false, false},  {"CheckSearch", false, false},
    {"GroupBox2", true, false},    {"Label7", false, false},    {"TxtSubject", true, false},
    {"ListSplitter", false, true},
};

// A name that matches no widget is left out of the map instead of failing here. The caller has to
// compare the size of the result with the table before it looks names up with at(), which throws
// on a missing key.
std::map<std::string, QRect> geometries(const TForm1& form) {
    std::map<std::string, QRect> placed;
    for (const Growth& control : kGrowth)
        if (const auto* widget = form.findChild<QWidget*>(QString::fromLatin1(control.name)))
            placed[control.name] = widget->geometry();
    return placed;
}

TEST(MainWindowSize, ListAndDescriptionGrowWithTheWindowAndTheRestStays) {
    MessageBoxRecorder boxes;
    TForm1 form;
    showWindow(form);
    const QSize defaultSize = form.size();
    const std::map<std::string, QRect> atDefault = geometries(form);
    ASSERT_EQ(atDefault.size(), std::size(kGrowth));
    const QSize sizes[] = {{200, 150}, {0, 300}, {500, 0}, {1280, 700}};
    for (const QSize& extra : sizes) {
        SCOPED_TRACE(std::to_string(extra.width()) + " x " + std::to_string(extra.height()));
        form.resize(defaultSize + extra);
        QCoreApplication::processEvents();
        ASSERT_EQ(form.centralWidget()->size(), QSize(640, 359) + extra);
        const std::map<std::string, QRect> grown = geometries(form);
        for (const Growth& control : kGrowth) {
            SCOPED_TRACE(control.name);
            const QRect before = atDefault.at(control.name);
            const QRect expected =
                before.adjusted(0, 0, control.wider ? extra.width() : 0, control.taller ? extra.height() : 0);
            EXPECT_EQ(grown.at(control.name), expected);
        }
        EXPECT_EQ(ui(form).StatusBar1->height(), 23);
        EXPECT_EQ(ui(form).StatusBar1->width(), form.width());
    }
    // Back at the default size every control is where the layout puts it.
    form.resize(defaultSize);
    QCoreApplication::processEvents();
    EXPECT_EQ(geometries(form), atDefault);
}

TEST(MainWindowSize, CannotShrinkBelowItsDefaultSizeAndMaximises) {
    MessageBoxRecorder boxes;
    TForm1 form;
    showWindow(form);
    const QSize defaultSize = form.size();
    form.resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.size(), defaultSize);
    EXPECT_EQ(form.centralWidget()->size(), QSize(640, 359));

    form.showMaximized();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return form.isMaximized() && form.width() > defaultSize.width(); }, 2000));
    EXPECT_GT(ui(form).RichEdit1->width(), 433);
    EXPECT_GT(ui(form).ZVDataList->height(), 281);
    EXPECT_EQ(ui(form).ZVDataList->width(), 177);
    // The details and the description reach as far right, and the list as far down, as at the default size.
    EXPECT_EQ(ui(form).GroupBox2->geometry().topLeft(), QPoint(320, 32));
    EXPECT_EQ(ui(form).GroupBox2->height(), 113);
    EXPECT_EQ(form.centralWidget()->width() - ui(form).GroupBox2->geometry().right(), 640 - 632);
    EXPECT_EQ(form.centralWidget()->width() - ui(form).RichEdit1->geometry().right(), 640 - 632);
    EXPECT_EQ(form.centralWidget()->height() - ui(form).ZVDataList->geometry().bottom(), 359 - 352);
}

// No two visible controls of one parent overlap, and no label is lower than its font's line, in
// the window's own containers.
void expectNoOverlapNorClippedLine(const QWidget& parent) {
    expectApart(parent);
    for (const QLabel* label : parent.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->isVisibleTo(&parent)) {
            EXPECT_GE(label->height(), QFontMetrics(label->font()).height())
                << label->objectName().toStdString();
        }
    }
}

TEST(MainWindowSize, ALargerFontGrowsTheWindowWithoutOverlapOrClippedText) {
    MessageBoxRecorder boxes;
    TForm1 form;
    showWindow(form);
    const QSize before = form.size();
    const int menuBarBefore = form.menuBar()->height();
    QFont larger = form.font();
    larger.setPixelSize(form.font().pixelSize() * 3 / 2);
    form.setFont(larger);
    QCoreApplication::processEvents();
    EXPECT_GT(form.height(), before.height());
    EXPECT_GE(form.width(), before.width());
    EXPECT_EQ(form.minimumSize(), form.size()) << "the least size follows the font";
    EXPECT_GT(ui(form).GroupBox2->height(), 113);
    EXPECT_GT(ui(form).GroupBox1->height(), 113);
    EXPECT_GT(ui(form).StatusBar1->height(), 23);
    // The menu bar and the tool bar with it: larger pictures beside the larger menu texts.
    EXPECT_GT(form.menuBar()->height(), menuBarBefore);
    EXPECT_GT(ui(form).Panel1->height(), 25);
    EXPECT_GT(ui(form).SpeedButton1->iconSize().width(), 20);
    EXPECT_GE(ui(form).SpeedButton1->height(), ui(form).SpeedButton1->iconSize().height());
    for (const QWidget* parent : layoutContainers(form)) {
        SCOPED_TRACE(parent->objectName().toStdString());
        expectNoOverlapNorClippedLine(*parent);
    }
    // The captions share one font, and each holds its text.
    const QLabel* captions[] = {ui(form).Label3, ui(form).Label4, ui(form).Label5,
                                ui(form).Label6, ui(form).Label7, ui(form).Label1};
    for (const QLabel* caption : captions) {
        SCOPED_TRACE(caption->objectName().toStdString());
        EXPECT_EQ(caption->font(), ui(form).Label3->font());
        EXPECT_LE(caption->sizeHint().width(), caption->width());
    }
}

TEST(MainWindowLayout, ToolButtonsShowTheirPictures) {
    TForm1 form;
    for (QToolButton* button : {ui(form).SpeedButton1, ui(form).SpeedButton2, ui(form).SpeedButton3}) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_EQ(button->size(), QSize(25, 25));
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(button->isEnabled());
    }
    if (!QFile::exists(QStringLiteral(":/icons/open.png")))
        GTEST_SKIP() << "the tool pictures are not built in";
    EXPECT_FALSE(ui(form).SpeedButton1->icon().pixmap(20, 20, QIcon::Normal).isNull());
    EXPECT_FALSE(ui(form).SpeedButton1->icon().pixmap(20, 20, QIcon::Disabled).isNull());
    // Without an icon theme, our own pictures: drawn anew at twice the density, not scaled up.
    const struct {
        QToolButton* button;
        const char* picture;
    } buttons[] = {
        {ui(form).SpeedButton1, "open"}, {ui(form).SpeedButton2, "save"}, {ui(form).SpeedButton3, "exit"}};
    for (const auto& [button, picture] : buttons) {
        SCOPED_TRACE(picture);
        for (const auto& [mode, state] :
             {std::pair{QIcon::Normal, ""}, std::pair{QIcon::Disabled, "-disabled"}}) {
            const QImage shown = button->icon().pixmap(QSize(20, 20), 2.0, mode).toImage();
            const QImage drawn(
                QStringLiteral(":/icons/%1%2@2x.png").arg(QLatin1String(picture), QLatin1String(state)));
            EXPECT_EQ(shown.size(), QSize(40, 40));
            EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32),
                      drawn.convertToFormat(QImage::Format_ARGB32));
        }
    }
}

// With an icon theme, the tool buttons show its pictures of the commands.
TEST(MainWindowLayout, ToolButtonsTakeTheIconThemesPictures) {
    QTemporaryDir themes;
    const QString theme = themes.filePath(QStringLiteral("zvtest"));
    ASSERT_TRUE(QDir().mkpath(theme + QStringLiteral("/16x16/actions")));
    QFile index(theme + QStringLiteral("/index.theme"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write(
        "[Icon Theme]\nName=zvtest\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Fixed\n");
    index.close();
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    for (const char* name : {"document-open", "document-save", "application-exit"})
        ASSERT_TRUE(picture.save(theme + QStringLiteral("/16x16/actions/%1.png").arg(QLatin1String(name))));
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("zvtest"));
    {
        TForm1 form;
        EXPECT_EQ(ui(form).SpeedButton1->icon().name(), QStringLiteral("document-open"));
        EXPECT_EQ(ui(form).SpeedButton2->icon().name(), QStringLiteral("document-save"));
        EXPECT_EQ(ui(form).SpeedButton3->icon().name(), QStringLiteral("application-exit"));
    }
    QIcon::setThemeName(themeName);
    QIcon::setThemeSearchPaths(searchPaths);
}

TEST(MainWindowLayout, TabOrderRunsFromTheListToTheFilter) {
    MessageBoxRecorder boxes;
    TForm1 form;
    showWindow(form);
    QStringList order;
    QWidget* widget = ui(form).ZVDataList;
    for (int step = 0; step < 7; ++step) {
        order << widget->objectName();
        do
            widget = widget->nextInFocusChain();
        while (!(widget->focusPolicy() & Qt::TabFocus));
    }
    EXPECT_EQ(order, (QStringList{"ZVDataList", "RichEdit1", "zvselect", "CheckGame", "CheckAppl", "CheckVar",
                                  "CheckSearch"}));
}

struct MenuItem {
    const char* name;
    const char* caption;
    bool enabled;
    QKeySequence keys; // shown beside the caption
};

QStringList actionNames(const QList<QAction*>& actions) {
    QStringList names;
    for (const QAction* action : actions)
        names << action->objectName();
    return names;
}

TEST(MainWindowMenu, HoldsEveryItemWithItsCaptionAndStartingState) {
    TForm1 form;
    EXPECT_EQ(actionNames(form.menuBar()->actions()), (QStringList{"", "", "", "Script1", "About1"}));
    EXPECT_EQ(form.menuBar()->actions().at(0)->menu(), ui(form).File1);
    EXPECT_EQ(form.menuBar()->actions().at(1)->menu(), ui(form).Search1);
    EXPECT_EQ(ui(form).File1->title(), QStringLiteral("&File"));
    EXPECT_EQ(ui(form).Search1->title(), QStringLiteral("&Search"));
    EXPECT_EQ(actionNames(ui(form).File1->actions()),
              (QStringList{"Open1", "OpenRecentMenu1", "N1", "Save1", "SaveAs1", "N3", "Import1", "Export1",
                           "N4", "Exit1"}));
    EXPECT_EQ(ui(form).OpenRecent1->title(), QStringLiteral("Open &Recent"));
    EXPECT_EQ(actionNames(ui(form).Search1->actions()), (QStringList{"Findtitle1", "Findindescription1"}));

    const MenuItem items[] = {
        {"Open1", "&Open", true, Qt::CTRL | Qt::Key_O},
        {"Save1", "&Save", false, Qt::CTRL | Qt::Key_S},
        {"SaveAs1", "Save &As...", false, Qt::CTRL | Qt::SHIFT | Qt::Key_S},
        {"Import1", "&Import...", true, Qt::CTRL | Qt::Key_I},
        {"Export1", "&Export...", true, Qt::CTRL | Qt::Key_E},
        {"Exit1", "E&xit", true, Qt::CTRL | Qt::Key_Q},
        {"Findtitle1", "Find title...", true, Qt::CTRL | Qt::Key_F},
        {"Findindescription1", "Find in description...", true, Qt::CTRL | Qt::SHIFT | Qt::Key_F},
        {"Script1", "Script", true, Qt::CTRL | Qt::Key_R},
        {"About1", "About", true, {}},
    };
    for (const MenuItem& item : items) {
        SCOPED_TRACE(item.name);
        const auto* action = form.findChild<QAction*>(QString::fromLatin1(item.name));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromLatin1(item.caption));
        EXPECT_EQ(action->isEnabled(), item.enabled);
        EXPECT_EQ(action->shortcut(), item.keys);
        EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
    }
    for (const char* separator : {"N1", "N3", "N4"})
        EXPECT_TRUE(form.findChild<QAction*>(QString::fromLatin1(separator))->isSeparator()) << separator;
}

TEST(StartUp, WithoutTheDefaultFileWarnsOnceAndShowsNothing) {
    QTemporaryDir empty;
    WorkingDirectory inside(empty.path());
    MessageBoxRecorder boxes;
    TForm1 form;
    showWindow(form);
    form.hide();
    showWindow(form);

    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, kNotFoundText);
    EXPECT_EQ(boxes.boxes()[0].caption, QStringLiteral("Zelvador Database Error"));
    EXPECT_EQ(boxes.boxes()[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.boxes()[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(ui(form).zvselect->count(), 0);
    EXPECT_EQ(ui(form).ZVDataList->model()->rowCount(), 0);
    EXPECT_TRUE(form.currentFileName().isEmpty());
    EXPECT_FALSE(ui(form).Save1->isEnabled());
    EXPECT_FALSE(ui(form).SaveAs1->isEnabled());
    EXPECT_EQ(form.catalogue().GetCount(), 0);
}

struct LeftBackupAnswer {
    const char* name;
    std::vector<QMessageBox::StandardButton> answers;
    bool backupKept;
    bool restored;
};

// A save in place that did not finish left a backup of the file's old bytes; the file itself was
// half written. At start-up: Restore puts the old bytes back, Discard (asked again) removes them,
// Later keeps them; then the default file is opened.
TEST(StartUp, OffersToRestoreTheBackupThatASaveInPlaceLeftWhenItDidNotFinish) {
    const LeftBackupAnswer cases[] = {
        {"Later", {QMessageBox::Cancel}, true, false},
        {"Restore", {QMessageBox::Yes}, false, true},
        {"Discard, then No", {QMessageBox::Discard, QMessageBox::No}, true, false},
        {"Discard, then Yes", {QMessageBox::Discard, QMessageBox::Yes}, false, false},
    };
    for (const LeftBackupAnswer& answer : cases) {
        SCOPED_TRACE(answer.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("zelvador.zdb"));
        writeCatalogue(*makeCatalogue({{.cd = 3, .name = "Alpha"}}), path);
        const QByteArray userCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(folder.filePath(QStringLiteral("cache"))));
        QString backup;
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // Made and never removed, as by a save that was killed.
            const zv::SaveBackup left(path, file);
            backup = left.fileName();
        }
        writeCatalogue(*makeCatalogue({{.cd = 4, .name = "Half"}, {.cd = 4, .name = "Written"}}), path);
        WorkingDirectory inside(folder.path());
        std::vector<zv::MessageBoxRequest> boxes;
        std::size_t next = 0;
        const zv::MessageBoxHandler previous =
            zv::setMessageBoxHandler([&](const zv::MessageBoxRequest& box) {
                boxes.push_back(box);
                return next < answer.answers.size() ? answer.answers[next++] : QMessageBox::Ok;
            });
        TForm1 form;
        showWindow(form);
        zv::setMessageBoxHandler(previous);
        const bool backupKept = QFileInfo::exists(backup);
        const bool leftListed = !zv::leftBackups().empty();
        qputenv("XDG_CACHE_HOME", userCache);

        ASSERT_EQ(boxes.size(), answer.answers.size());
        EXPECT_EQ(boxes[0].text, "An earlier save of " + path +
                                     " did not finish, so that file may be damaged. Its contents from before "
                                     "that save are kept in " +
                                     backup +
                                     ".\n\nRestore puts them back over the file; Discard removes them; Later "
                                     "keeps them as they are.");
        EXPECT_EQ(boxes[0].caption, QStringLiteral("File Error"));
        EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
        EXPECT_EQ(boxes[0].escapeButton, QMessageBox::Cancel);
        EXPECT_EQ(boxes[0].defaultButton, QMessageBox::Cancel);
        if (boxes.size() > 1) {
            EXPECT_EQ(boxes[1].defaultButton, QMessageBox::No);
        }
        EXPECT_EQ(backupKept, answer.backupKept);
        EXPECT_EQ(leftListed, answer.backupKept);
        // The default file is opened after the question: the old bytes once restored.
        const std::vector<std::string> opened =
            answer.restored ? std::vector<std::string>{"Alpha"} : std::vector<std::string>{"Half", "Written"};
        EXPECT_EQ(recordNames(form.catalogue()), opened);
    }
}

TEST(StartUp, TheNotFoundWarningIsARealMessageBox) {
    QTemporaryDir empty;
    WorkingDirectory inside(empty.path());
    TForm1 form;
    // No recorder is installed, so the box really opens and the second function examines it. The
    // expectations live inside that function and would not run if no dialog came up, which is why
    // the result is checked at the end.
    const bool shown =
        withModalDialog([&] { showWindow(form); },
                        [](QWidget* modal) {
                            auto* box = qobject_cast<QMessageBox*>(modal);
                            ASSERT_NE(box, nullptr);
                            EXPECT_EQ(box->text(), kNotFoundText);
                            EXPECT_EQ(box->windowTitle(), QStringLiteral("Zelvador Database Error"));
                            EXPECT_EQ(box->icon(), QMessageBox::Warning);
                            EXPECT_EQ(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
                        });
    EXPECT_TRUE(shown);
}

TEST(StartUp, OpensTheDefaultFileByItsAbsolutePath) {
    QTemporaryDir folder;
    // Far longer than the old 255-character buffer.
    QString deep = folder.path();
    for (int level = 0; level < 12; ++level)
        deep += QStringLiteral("/a-folder-name-of-some-length-%1").arg(level);
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_GT(deep.size(), 300);
    writeCatalogue(*makeCatalogue({{.cd = 3, .name = "Alpha"}, {.cd = 4, .name = "Beta"}}),
                   deep + QStringLiteral("/zelvador.zdb"));
    writeCatalogue(*makeCatalogue({{.cd = 9, .name = "Shallow"}}),
                   folder.filePath(QStringLiteral("zelvador.zdb")));

    for (const QString& where : {folder.path(), deep}) {
        SCOPED_TRACE(where.toStdString());
        WorkingDirectory inside(where);
        MessageBoxRecorder boxes;
        TForm1 form;
        showWindow(form);
        EXPECT_TRUE(boxes.boxes().empty());
        EXPECT_EQ(form.currentFileName(),
                  QDir::toNativeSeparators(QDir(where).absoluteFilePath("zelvador.zdb")));
        EXPECT_EQ(ui(form).zvselect->itemText(0), QStringLiteral("All"));
        EXPECT_EQ(ui(form).ZVDataList->model()->rowCount(), form.catalogue().GetCount());
        EXPECT_GT(form.catalogue().GetCount(), 0);
    }
}

// Watches the window's first paint: what the catalogue held then.
class FirstPaint : public QObject {
public:
    // The filter sits on the form itself, so paint events of its child widgets do not reach it.
    // Declare the object after the form: it keeps a reference and must go first.
    explicit FirstPaint(TForm1& form) : form(form) { form.installEventFilter(this); }
    // Stays without a value until the first paint, which keeps "never painted" apart from "painted
    // with no titles".
    std::optional<std::int32_t> titlesThen;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !titlesThen)
            titlesThen = form.catalogue().GetCount();
        // Returning true would swallow the event and the window would not be painted.
        return false;
    }

private:
    TForm1& form;
};

TEST(StartUp, PaintsTheWindowBeforeReadingTheDefaultFile) {
    QTemporaryDir folder;
    writeCatalogue(*makeCatalogue({{.cd = 3, .name = "Alpha"}, {.cd = 4, .name = "Beta"}}),
                   folder.filePath(QStringLiteral("zelvador.zdb")));
    WorkingDirectory inside(folder.path());
    MessageBoxRecorder boxes;
    TForm1 form;
    FirstPaint firstPaint(form);
    form.show();
    EXPECT_EQ(form.catalogue().GetCount(), 0) << "read before the window was painted";
    showWindow(form);
    ASSERT_TRUE(firstPaint.titlesThen.has_value());
    EXPECT_EQ(*firstPaint.titlesThen, 0);
    EXPECT_EQ(form.catalogue().GetCount(), 2);
    EXPECT_EQ(ui(form).ZVDataList->model()->rowCount(), 2);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor stayed";
}

// The busy cursor is over the reading and writing only: a message box after it gets the
// ordinary cursor, and none is left behind.
TEST(StartUp, TheBusyCursorNeverStaysNorCoversAMessageBox) {
    QTemporaryDir folder;
    QFile damaged(folder.filePath(QStringLiteral("zelvador.zdb")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray("RW2\0\1\0\0\0", 8));
    damaged.close();
    WorkingDirectory inside(folder.path());
    std::vector<bool> busyUnderBox;
    const zv::MessageBoxHandler previous = zv::setMessageBoxHandler([&](const zv::MessageBoxRequest&) {
        busyUnderBox.push_back(QApplication::overrideCursor() != nullptr);
        return QMessageBox::Ok;
    });
    TForm1 form;
    showWindow(form);
    // The file that could not be read is not saved over unasked: the save dialog comes first.
    // A save where no file can be made (not even by root, in /proc/self) fails with its box.
    form.ImportFromMenu(writeMenu(folder, {{"ZV004G", {"Game"}}}));
    withModalDialog([&] { ui(form).Save1->trigger(); },
                    [](QWidget* dialog) { chooseFile(dialog, QStringLiteral("/proc/self/z.zdb")); });
    zv::setMessageBoxHandler(previous);
    EXPECT_TRUE(form.isModified());
    EXPECT_EQ(busyUnderBox, (std::vector<bool>{false, false}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

struct OpenFailure {
    const char* name;
    QString path;
    QString text;
    QMessageBox::Icon icon;
};

TEST(OpenDatabase, AFileThatCannotBeReadLeavesAnEmptyCatalogueWithAll) {
    const QString otherKind = QStringLiteral(ZV_FIXTURES_DIR "/other-kind.zdb");
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("missing.zdb"));
    const OpenFailure failures[] = {
        {"file of another kind", otherKind,
         QStringLiteral("Database Read Error:\nFile is not a zelvador database file\nDatabase: ") + otherKind,
         QMessageBox::Information},
        {"missing file", missing, QStringLiteral("Unable to open database file\n") + missing,
         QMessageBox::Warning},
        {"a folder", folder.path(), folder.path() + QStringLiteral(" is not a regular file"),
         QMessageBox::Warning},
    };
    for (const OpenFailure& failure : failures) {
        SCOPED_TRACE(failure.name);
        auto opened = openWindow({{.cd = 1, .name = "Kept before"}});
        TForm1& form = *opened->form;
        MessageBoxRecorder boxes;
        form.OpenDatabase(failure.path);

        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, failure.text);
        EXPECT_EQ(boxes.boxes()[0].caption, QStringLiteral("File Error"));
        EXPECT_EQ(boxes.boxes()[0].icon, failure.icon);
        EXPECT_EQ(boxes.boxes()[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(selectorEntries(form), QStringList{"All"});
        EXPECT_TRUE(listedNames(form).isEmpty());
        EXPECT_EQ(ui(form).TxtCD->text(), QStringLiteral(" "));
        EXPECT_EQ(form.currentFileName(), failure.path);
        EXPECT_FALSE(form.isModified());
    }
}

TEST(OpenDatabase, ADamagedFileShowsTheReadersTextOverWhatCouldBeRead) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("damaged.zdb"));
    writeCatalogue(
        *makeCatalogue({{.cd = 1, .name = "First"}, {.cd = 2, .name = "Second", .description = "cut"}}),
        path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Cutting the tail leaves the first title whole and the second one incomplete, so only "First"
    // is listed in the end.
    ASSERT_TRUE(file.resize(file.size() - 4));
    file.close();

    QString readerText;
    {
        QFile again(path);
        ASSERT_TRUE(again.open(QIODevice::ReadOnly));
        // Reading the same file directly yields the text the window has to show, so the test does
        // not depend on the reader's wording. The check for an empty text below makes sure that
        // the reader did fail.
        zv::ZVDatabase probe;
        try {
            probe.LoadFromFile(again);
        } catch (const zv::ZVError& error) {
            readerText = error.text();
        }
    }
    ASSERT_FALSE(readerText.isEmpty());

    TForm1 form;
    MessageBoxRecorder boxes;
    form.OpenDatabase(path);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text,
              QStringLiteral("Database Read Error:\n") + readerText + QStringLiteral("\nDatabase: ") + path);
    EXPECT_EQ(boxes.boxes()[0].icon, QMessageBox::Information);
    EXPECT_EQ(listedNames(form), QStringList{"First"});
}

TEST(OpenDatabase, LeavesTheFilterBoxesAsTheyWere) {
    auto opened = openWindow({{.cd = 1, .category = zv::kCategoryGame, .name = "Game"},
                              {.cd = 1, .category = zv::kCategoryApplication, .name = "Tool"}});
    TForm1& form = *opened->form;
    click(ui(form).CheckGame);
    form.SearchTitles(QStringLiteral("Tool"));
    ASSERT_TRUE(ui(form).CheckSearch->isChecked());
    form.OpenDatabase(opened->path);
    EXPECT_TRUE(ui(form).CheckSearch->isChecked());
    EXPECT_TRUE(ui(form).CheckSearch->isEnabled());
    EXPECT_FALSE(ui(form).CheckGame->isEnabled());
    EXPECT_EQ(listedNames(form), QStringList{"Tool"});
}

struct ErrorText {
    const char* name;
    QString text;
    QString shown;
};

TEST(ErrorBox, AddsAFullStopOnlyWhereOneIsMissing) {
    const ErrorText cases[] = {
        {"plain", QStringLiteral("'0-5' is not a valid integer value"),
         QStringLiteral("'0-5' is not a valid integer value.")},
        {"already ends with a stop", QStringLiteral("Range check error."),
         QStringLiteral("Range check error.")},
        {"empty", QString(), QString()},
    };
    for (const ErrorText& error : cases) {
        SCOPED_TRACE(error.name);
        EXPECT_EQ(zv::exceptionMessage(error.text), error.shown);
    }
}

TEST(ErrorBox, AnErrorEscapingAHandlerIsShownAndTheProgramGoesOn) {
    MessageBoxRecorder boxes;
    bool after = false;
    zv::runGuarded([] { throw zv::EConvertError(QStringLiteral("'x' is not a valid integer value")); });
    zv::runGuarded([] { throw std::out_of_range("List index out of bounds (3)"); });
    zv::runGuarded([] { throw std::bad_alloc(); });
    zv::runGuarded([&] { after = true; });
    ASSERT_EQ(boxes.boxes().size(), 3u);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("'x' is not a valid integer value."));
    EXPECT_EQ(boxes.boxes()[0].caption, QStringLiteral("Zelvador Database"));
    EXPECT_EQ(boxes.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.boxes()[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(boxes.boxes()[1].text, QStringLiteral("List index out of bounds (3)."));
    EXPECT_EQ(boxes.boxes()[2].text, QStringLiteral("Not enough memory."));
    EXPECT_TRUE(after);
}

TEST(ErrorBox, IsARealCriticalMessageBox) {
    // The error is thrown inside the guarded call, so the dialog is opened by the guard itself
    // while withModalDialog waits for it. The full stop expected below is the one the guard adds.
    const bool shown =
        withModalDialog([] { zv::runGuarded([] { throw zv::ZVError(QStringLiteral("Something broke")); }); },
                        [](QWidget* modal) {
                            auto* box = qobject_cast<QMessageBox*>(modal);
                            ASSERT_NE(box, nullptr);
                            EXPECT_EQ(box->text(), QStringLiteral("Something broke."));
                            EXPECT_EQ(box->windowTitle(), QStringLiteral("Zelvador Database"));
                            EXPECT_EQ(box->icon(), QMessageBox::Critical);
                        });
    EXPECT_TRUE(shown);
}

} // namespace
