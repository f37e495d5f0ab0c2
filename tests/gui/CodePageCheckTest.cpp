#include "app/CodePageCheck.h"
#include "gui/support/WindowFixture.h"

#include <QtGlobal>
#include <gtest/gtest.h>

using namespace zvtest;

namespace {

// The code page is read once, on first use: name one that cannot hold the catalogue's texts
// before any test runs.
const bool kUtf16 = qputenv("ZELVADOR_CODEPAGE", "UTF-16");

TEST(CodePageCheck, TheWindowRefusesToStartOverACodePageItCannotUse) {
    ASSERT_TRUE(kUtf16);
    MessageBoxRecorder boxes;
    EXPECT_FALSE(zv::codePageUsable());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(
        boxes.boxes()[0].text,
        QStringLiteral("ZELVADOR_CODEPAGE names \"UTF-16\", a code page that does not read ASCII letters and "
                       "digits as such; the catalogue's texts need one that does."));
    EXPECT_EQ(boxes.boxes()[0].caption, QStringLiteral("Zelvador Database"));
    EXPECT_EQ(boxes.boxes()[0].icon, QMessageBox::Critical);
}

} // namespace
