#include "dialogs/Unit2.h"
#include "dialogs/UpdateDlg.h"
#include "dialogs/about.h"
#include "dialogs/confirm.h"
#include "dialogs/search.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Gives up on a dialog that the test's action did not end, so that a fault fails the test
// instead of hanging it.
constexpr int kGiveUpMs = 5000;
// Lies outside the results 0 to 4 that the dialogs give, so giving up cannot pass for an answer.
constexpr int kGaveUp = -1;

using DialogAction = std::function<void(QDialog&)>;

// Shows the dialog modally and runs the action once its modal loop runs; returns exec()'s result.
int runModal(QDialog& dialog, const DialogAction& action) {
    // Becomes null when the dialog is destroyed, for instance by the action itself.
    QPointer<QDialog> guarded(&dialog);
    // A zero timer fires only when an event loop runs, and here that is the one inside exec(), so
    // the dialog is already shown. If another modal widget is on top, the action is skipped and
    // the timer below ends the dialog.
    QTimer::singleShot(0, &dialog, [guarded, action] {
        if (guarded && QApplication::activeModalWidget() == guarded)
            action(*guarded);
    });
    // A dialog that has ended is hidden, so the visibility test keeps this timer from overriding a
    // result already given.
    QTimer::singleShot(kGiveUpMs, &dialog, [guarded] {
        if (guarded && guarded->isVisible())
            guarded->done(kGaveUp);
    });
    return dialog.exec();
}

// The dialog itself takes the keys when none of its children has the focus.
QWidget* focused(QDialog& dialog) {
    return dialog.focusWidget() ? dialog.focusWidget() : &dialog;
}

// The focus is looked up again for each key, so a Tab decides which widget gets the key after it.
void press(QDialog& dialog, Qt::Key key) {
    QTest::keyClick(focused(dialog), key);
}

// The action keeps the pointer and not a copy of the name, so pass a string literal or something
// else that outlives the action.
DialogAction clickButton(const char* name) {
    return [name](QDialog& dialog) {
        auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
        // On a wrong name this leaves the action with the dialog still open; runModal() then ends
        // it after its time limit with kGaveUp.
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    };
}

// The keys are copied into the action, because the parameter tables keep it long after this call
// has returned.
DialogAction pressKeys(std::vector<Qt::Key> keys) {
    return [keys](QDialog& dialog) {
        for (Qt::Key key : keys)
            press(dialog, key);
    };
}

// close() sends the close event that the frame's button would send, and each dialog turns it into
// a result of its own: 0 for the save question, 2 for Find Text, 4 for the update question.
DialogAction closeByFrame() {
    return [](QDialog& dialog) { dialog.close(); };
}

// Searches at any depth below the parent. A missing control is reported here but still returned as
// null, so callers must check the pointer before using it. ASSERT_NE cannot stand here, as it
// needs a function returning void.
template <typename Control> Control* child(QWidget& parent, const char* name) {
    auto* control = parent.findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// The geometry is relative to the button's parent, not to the screen.
void expectButton(QWidget& dialog, const char* name, const char* caption, const QRect& geometry) {
    auto* button = child<QPushButton>(dialog, name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text().toStdString(), caption) << name;
    EXPECT_EQ(button->geometry(), geometry) << name;
}

void expectFormFont(const QWidget& dialog) {
    // first() must not be called on an empty list, so this check has to end the function.
    ASSERT_FALSE(dialog.font().families().isEmpty());
    EXPECT_EQ(dialog.font().families().first().toStdString(), "MS Sans Serif");
    // pixelSize() is -1 for a font set in points, so this also holds the font to a size given in
    // pixels.
    EXPECT_EQ(dialog.font().pixelSize(), 11);
}

// The name becomes part of the test's name, so it must be unique within its table and made of
// letters, digits and underscores.
struct ResultCase {
    std::string name;
    DialogAction action;
    int expected;
};

// GoogleTest finds this by the argument's type and prints the name; otherwise it would show the
// row as raw bytes.
void PrintTo(const ResultCase& row, std::ostream* out) {
    *out << row.name;
}

std::string caseName(const testing::TestParamInfo<ResultCase>& info) {
    return info.param.name;
}

const QString kExitQuestion = QStringLiteral("Database has changed, do you want to save ?");

// The save question of Exit.

TEST(ConfirmDlgTest, ShowsTheQuestionAtItsPlace) {
    TConfirmDlg dialog(nullptr, kExitQuestion);
    dialog.show();
    EXPECT_EQ(dialog.objectName().toStdString(), "ConfirmDlg");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Confirmation");
    EXPECT_EQ(dialog.message, kExitQuestion);
    EXPECT_EQ(dialog.pos(), QPoint(192, 108));
    // The outer 250 x 93 less the sizeable frame and the caption bar; wider only when the
    // platform's font needs it for the question.
    EXPECT_EQ(dialog.height(), 66);
    // The frame takes 8 pixels of the width and 27 of the height: 250 - 8 = 242 and 93 - 27 = 66.
    EXPECT_GE(dialog.width(), 242);
    EXPECT_NE(dialog.minimumSize(), dialog.maximumSize()) << "the frame is sizeable";
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    expectFormFont(dialog);

    auto* label = child<QLabel>(dialog, "Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), kExitQuestion);
    EXPECT_EQ(label->pos(), QPoint(8, 8));
    EXPECT_EQ(label->size(), label->sizeHint()) << "sized to its text";
    // QRect::right() is the last column inside the rectangle, x + width - 1, so it is compared
    // with the dialog's width less one.
    EXPECT_LE(label->geometry().right(), dialog.width() - 1) << "the question is not cut off";

    expectButton(dialog, "Button1", "Yes", QRect(24, 32, 75, 25));
    expectButton(dialog, "Button2", "No", QRect(136, 32, 75, 25));
    // With both off, Enter does not fall to a default button but belongs to the button with the
    // focus; that is why Tab and then Enter gives 2 for No below and not 1.
    for (QPushButton* button : {dialog.Button1, dialog.Button2}) {
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
        EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
    }
    EXPECT_EQ(dialog.Button1->nextInFocusChain(), dialog.Button2);
}

class ConfirmDlgResultTest : public testing::TestWithParam<ResultCase> {};

TEST_P(ConfirmDlgResultTest, EndsWithItsResult) {
    TConfirmDlg dialog(nullptr, kExitQuestion);
    EXPECT_EQ(runModal(dialog, GetParam().action), GetParam().expected);
}

// Yes ends with 1 and No with 2. No must not be 0, the value of QDialog::Rejected, or the caller
// could not tell it from backing out. The focus starts on Button1, so a single Tab reaches No.
INSTANTIATE_TEST_SUITE_P(
    Answers, ConfirmDlgResultTest,
    testing::Values(ResultCase{"YesClicked", clickButton("Button1"), 1},
                    ResultCase{"NoClicked", clickButton("Button2"), 2},
                    ResultCase{"EnterOnYesWhichHasTheFocus", pressKeys({Qt::Key_Return}), 1},
                    ResultCase{"TabThenEnterOnNo", pressKeys({Qt::Key_Tab, Qt::Key_Return}), 2},
                    ResultCase{"TabThenSpaceOnNo", pressKeys({Qt::Key_Tab, Qt::Key_Space}), 2},
                    // Backing out answers neither Yes nor No.
                    ResultCase{"EscapeClosesWithoutAnAnswer", pressKeys({Qt::Key_Escape}), 0},
                    ResultCase{"ClosedByTheFrameWithoutAnAnswer", closeByFrame(), 0}),
    caseName);

// The Find Text dialog.

TEST(OKBottomDlgTest, LaysOutTheFindTextForm) {
    TOKBottomDlg dialog;
    dialog.show();
    EXPECT_EQ(dialog.objectName().toStdString(), "OKBottomDlg");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Find Text");
    EXPECT_EQ(dialog.size(), QSize(313, 102));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "fixed size";
    const QRect screen = dialog.screen()->availableGeometry();
    EXPECT_LE((dialog.frameGeometry().center() - screen.center()).manhattanLength(), 2) << "centred";

    auto* bevel = child<QFrame>(dialog, "Bevel1");
    ASSERT_NE(bevel, nullptr);
    EXPECT_EQ(bevel->geometry(), QRect(8, 8, 297, 49));
    EXPECT_EQ(bevel->frameShadow(), QFrame::Raised);
    auto* label = child<QLabel>(dialog, "Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), "Text to find:");
    // The caption and the edit inside the bevel.
    EXPECT_EQ(label->parentWidget(), bevel);
    EXPECT_EQ(label->mapTo(&dialog, QPoint()), QPoint(16, 26));
    auto* edit = child<QLineEdit>(dialog, "Edit1");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->parentWidget(), bevel);
    EXPECT_EQ(QRect(edit->mapTo(&dialog, QPoint()), edit->size()), QRect(88, 24, 209, 21));
    EXPECT_TRUE(edit->text().isEmpty());
    expectButton(dialog, "OKBtn", "OK", QRect(79, 68, 75, 25));
    expectButton(dialog, "CancelBtn", "Cancel", QRect(159, 68, 75, 25));
    EXPECT_TRUE(dialog.OKBtn->isDefault());
    EXPECT_EQ(dialog.focusWidget(), edit) << "the edit comes first";
    EXPECT_EQ(edit->nextInFocusChain(), dialog.OKBtn);
    EXPECT_EQ(dialog.OKBtn->nextInFocusChain(), dialog.CancelBtn);
}

// Adds to a result row the text that GetFindText() must return once the dialog has ended.
struct FindCase {
    std::string name;
    DialogAction action;
    int expected;
    QString findTextAfter;
};

void PrintTo(const FindCase& row, std::ostream* out) {
    *out << row.name;
}

class OKBottomDlgResultTest : public testing::TestWithParam<FindCase> {};

TEST_P(OKBottomDlgResultTest, HandsBackTheTextOnlyOnOK) {
    const QString before = QStringLiteral("Doom");
    TOKBottomDlg dialog;
    dialog.SetFindText(before);
    QString shownInEdit;
    const int result = runModal(dialog, [&](QDialog& shown) {
        // Read before any typing, so it holds what the show itself put into the edit.
        shownInEdit = dialog.Edit1->text();
        // Nothing is cleared first: if the offered text were not selected, the edit would end up
        // holding both words instead of "quake" alone.
        QTest::keyClicks(dialog.Edit1, QStringLiteral("quake"));
        GetParam().action(shown);
    });
    EXPECT_EQ(shownInEdit, before) << "the show event fills the edit";
    EXPECT_EQ(result, GetParam().expected);
    EXPECT_EQ(dialog.GetFindText(), GetParam().findTextAfter);
}

// Every way out other than OK gives 2 here, backing out included, and leaves "Doom" in place
// although "quake" was typed.
INSTANTIATE_TEST_SUITE_P(
    Answers, OKBottomDlgResultTest,
    // Typing replaces the offered text, which the show selects.
    testing::Values(FindCase{"EnterInTheEdit", pressKeys({Qt::Key_Return}), 1, QStringLiteral("quake")},
                    FindCase{"OKClicked", clickButton("OKBtn"), 1, QStringLiteral("quake")},
                    FindCase{"CancelClicked", clickButton("CancelBtn"), 2, QStringLiteral("Doom")},
                    FindCase{"Escape", pressKeys({Qt::Key_Escape}), 2, QStringLiteral("Doom")},
                    FindCase{"ClosedByTheFrame", closeByFrame(), 2, QStringLiteral("Doom")}),
    [](const testing::TestParamInfo<FindCase>& info) { return info.param.name; });

// Runs the same dialog object twice. The second show has to fill the edit from the latest
// SetFindText() instead of keeping "first", and has to put the focus back on the edit although the
// first run ended on the OK button.
TEST(OKBottomDlgTest, KeptDialogOffersTheLatestTextOnEveryShow) {
    TOKBottomDlg dialog;
    dialog.SetFindText(QStringLiteral("first"));
    EXPECT_EQ(runModal(dialog, clickButton("OKBtn")), 1);
    EXPECT_EQ(dialog.GetFindText().toStdString(), "first");

    dialog.SetFindText(QStringLiteral("second"));
    QString shownInEdit;
    const int result = runModal(dialog, [&](QDialog& shown) {
        shownInEdit = dialog.Edit1->text();
        EXPECT_EQ(shown.focusWidget(), dialog.Edit1);
        // clickButton() only builds the action; the second pair of parentheses runs it on the
        // dialog being shown.
        clickButton("CancelBtn")(shown);
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(shownInEdit.toStdString(), "second");
    EXPECT_EQ(dialog.GetFindText().toStdString(), "second");
}

// The update question of the import.

const QString kUpdateQuestion =
    QStringLiteral("Information from games on Zelvador 35 is already available in the "
                   "database.\n\nDo you want to update the information in the "
                   "database ?");

// Unlike the save question, this dialog has a fixed size, so its frame offers a close button but
// none to minimise or maximise.
TEST(TUpdateDlgTest, LaysOutTheQuestion) {
    TTUpdateDlg dialog(nullptr, kUpdateQuestion);
    dialog.show();
    EXPECT_EQ(dialog.objectName().toStdString(), "TUpdateDlg");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Database update confirmation");
    EXPECT_EQ(dialog.pos(), QPoint(192, 108));
    EXPECT_EQ(dialog.size(), QSize(370, 159));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "fixed size";
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    expectFormFont(dialog);

    // The four buttons stand 88 pixels apart: 75 of width and a gap of 13, which gives 16, 104,
    // 192 and 280.
    expectButton(dialog, "Button1", "Yes", QRect(16, 128, 75, 25));
    expectButton(dialog, "Button2", "Yes to All", QRect(104, 128, 75, 25));
    expectButton(dialog, "Button3", "No", QRect(192, 128, 75, 25));
    expectButton(dialog, "Button4", "No to All", QRect(280, 128, 75, 25));
    for (QPushButton* button : {dialog.Button1, dialog.Button2, dialog.Button3, dialog.Button4})
        EXPECT_FALSE(button->isDefault() || button->autoDefault()) << button->objectName().toStdString();
    EXPECT_EQ(dialog.Button1->nextInFocusChain(), dialog.Button2);
    EXPECT_EQ(dialog.Button2->nextInFocusChain(), dialog.Button3);
    EXPECT_EQ(dialog.Button3->nextInFocusChain(), dialog.Button4);

    auto* panel = child<QFrame>(dialog, "Panel1");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->geometry(), QRect(8, 8, 353, 113));
    // Searched for within the panel, so the label must be its child and its geometry is relative
    // to the panel. A margin of 8 on each side leaves 353 - 16 = 337 by 113 - 16 = 97.
    auto* label = child<QLabel>(*panel, "Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->geometry(), QRect(8, 8, 337, 97));
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(label->text(), kUpdateQuestion);
    // As plain text, a question containing something that looks like markup is shown character by
    // character.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

class TUpdateDlgResultTest : public testing::TestWithParam<ResultCase> {};

TEST_P(TUpdateDlgResultTest, EndsWithItsResult) {
    TTUpdateDlg dialog(nullptr, kUpdateQuestion);
    QWidget* focusAtStart = nullptr;
    const int result = runModal(dialog, [&](QDialog& shown) {
        // Noted inside the modal loop before the action, since the keys and clicks that follow may
        // move the focus.
        focusAtStart = shown.focusWidget();
        GetParam().action(shown);
    });
    EXPECT_EQ(focusAtStart, dialog.Button1) << "the focus starts on Yes";
    EXPECT_EQ(result, GetParam().expected);
}

// The results 1 to 4 follow the buttons from left to right, and there is no 0: backing out counts
// as 4. From Button1, two Tabs reach Button3, while one Backtab wraps round to Button4.
INSTANTIATE_TEST_SUITE_P(Answers, TUpdateDlgResultTest,
                         testing::Values(ResultCase{"YesClicked", clickButton("Button1"), 1},
                                         ResultCase{"YesToAllClicked", clickButton("Button2"), 2},
                                         ResultCase{"NoClicked", clickButton("Button3"), 3},
                                         ResultCase{"NoToAllClicked", clickButton("Button4"), 4},
                                         ResultCase{"EnterOnYes", pressKeys({Qt::Key_Return}), 1},
                                         ResultCase{"KeypadEnterOnYes", pressKeys({Qt::Key_Enter}), 1},
                                         ResultCase{"SpaceOnYes", pressKeys({Qt::Key_Space}), 1},
                                         ResultCase{"TabTwiceThenEnterOnNo",
                                                    pressKeys({Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}), 3},
                                         ResultCase{"BacktabThenSpaceOnNoToAll",
                                                    pressKeys({Qt::Key_Backtab, Qt::Key_Space}), 4},
                                         // The key that means "don't" keeps what is held.
                                         ResultCase{"EscapeCountsAsNoToAll", pressKeys({Qt::Key_Escape}), 4},
                                         ResultCase{"ClosedByTheFrameCountsAsNoToAll", closeByFrame(), 4}),
                         caseName);

// The pictures the window and the About box load from the resources.

struct PictureCase {
    // A path beginning with ":/" is looked up in the resources built into the program, not on the
    // disk.
    const char* path;
    // Width and height alike, in pixels.
    int size;
};

TEST(PicturesTest, EveryPictureLoadsAtItsSize) {
    const PictureCase pictures[] = {
        {":/icons/zelvador.png", 32},      {":/icons/open.png", 20},
        {":/icons/open-disabled.png", 20}, {":/icons/save.png", 20},
        {":/icons/save-disabled.png", 20}, {":/icons/exit.png", 20},
        {":/icons/exit-disabled.png", 20}, {":/icons/zelvador-64.png", 64},
        {":/icons/open@2x.png", 40},       {":/icons/open-disabled@2x.png", 40},
        {":/icons/save@2x.png", 40},       {":/icons/save-disabled@2x.png", 40},
        {":/icons/exit@2x.png", 40},       {":/icons/exit-disabled@2x.png", 40},
    };
    for (const PictureCase& picture : pictures) {
        const QPixmap pixmap(QString::fromLatin1(picture.path));
        ASSERT_FALSE(pixmap.isNull()) << picture.path;
        EXPECT_EQ(pixmap.size(), QSize(picture.size, picture.size)) << picture.path;
    }
}

// A window manager that minimises a modal dialog takes its main window with it: both come back.
TEST(DialogFrame, AMinimisedDialogComesBackWithItsWindow) {
    QWidget window;
    window.show();
    // Functions instead of finished dialogs, so that each dialog is created in its own round and
    // no other one is open beside it.
    const std::function<std::unique_ptr<QDialog>()> dialogs[] = {
        [&] { return std::make_unique<TTUpdateDlg>(&window, QStringLiteral("question")); },
        [&] {
            return std::make_unique<TDlgScript>(&window, QStringLiteral("title"), std::string_view("script"));
        },
        [&] { return std::make_unique<TMyAbout>(&window); },
    };
    for (const auto& make : dialogs) {
        // Destroyed at the end of the round, which also takes it off the window's list of
        // children, so the window does not delete it a second time.
        const std::unique_ptr<QDialog> dialog = make();
        SCOPED_TRACE(dialog->objectName().toStdString());
        EXPECT_FALSE(dialog->windowFlags() & Qt::WindowMinMaxButtonsHint);
        dialog->show();
        // Minimises the window first and then the dialog, leaving both down at once; neither is
        // restored by the test itself.
        window.setWindowState(Qt::WindowMinimized);
        dialog->setWindowState(Qt::WindowMinimized);
        // The return may take several events, so this keeps processing them until both are back,
        // for at most two seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isMinimized() && !window.isMinimized(); }, 2000));
    }
}

} // namespace
