// Where the window's questions and boxes come up: over the window that asks, wherever it is.
#include "app/zelvador1.h"
#include "gui/support/WindowFixture.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace zvtest;

namespace {

void expectOver(const QWidget& dialog, const QWidget& window) {
    const QPoint offset = dialog.frameGeometry().center() - window.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 4)
        << dialog.objectName().toStdString() << " is off the window's centre by " << offset.x() << ", "
        << offset.y();
}

TEST(Questions, ComeUpOverTheirWindow) {
    auto opened = openWindow({{.cd = 1, .name = "old1"}});
    TForm1& form = *opened->form;
    {
        const MessageBoxRecorder startUp;
        showWindow(form);
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Away from where the questions used to come up whatever the window's place.
    form.move(120, 90);
    QTest::qWait(20);
    ASSERT_EQ(form.pos(), QPoint(120, 90));
    int asked = 0;
    const auto over = [&](const QString& answer) -> DialogHandler {
        return [&, answer](QWidget* dialog) {
            ++asked;
            expectOver(*dialog, form);
            pressButton(dialog, answer);
        };
    };

    // The update question.
    const QString held = writeMenu(opened->folder, {{"ZV001A", {"new1"}}}, QStringLiteral("held.exe"));
    withModalDialogs([&] { form.ImportFromMenu(held); }, {over(QStringLiteral("No"))});
    // The save question.
    form.ImportFromMenu(writeMenu(opened->folder, {{"ZV002A", {"new2"}}}, QStringLiteral("new.exe")));
    ASSERT_TRUE(form.isModified());
    withModalDialogs([&] { form.OpenRecentFile(opened->path); }, {over(QStringLiteral("No"))});
    // A message box.
    withModalDialogs([&] { form.SearchTitles(QStringLiteral("nowhere")); }, {over(QStringLiteral("OK"))});
    EXPECT_EQ(asked, 3);
}

} // namespace
