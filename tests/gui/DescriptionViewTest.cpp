#include "app/DescriptionView.h"
#include "catalogue/Database.h"
#include "text/Rtf.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

const QString kCutLine = QStringLiteral("[The rest of this description is not shown: it is too long for this "
                                        "view. File > Export writes it whole.]");

std::string repeated(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

std::string rtfOfSizes(int count) {
    std::string rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < count; ++i)
        rtf += "\\fs" + std::to_string(8 + i) + " s ";
    return rtf + "}";
}

std::set<qreal> fontSizesOf(const QTextDocument& document) {
    std::set<qreal> sizes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            sizes.insert(fragment.fragment().charFormat().fontPointSize());
    return sizes;
}

struct Case {
    const char* what;
    std::string description;
    QString shownStart; // what the view shows first (all of it when not cut)
    qsizetype shownLength;
    bool cut;
    QTextOption::WrapMode wrap;
};

// Any description comes back at once: the whole of a real one, the beginning of a huge one and a
// line saying that the rest is not shown. A run of characters too long for a word wraps anywhere.
TEST(HugeDescription, ShowsAHugeDescriptionCutWithALineSayingSo) {
    const std::string unbroken(512 * 1024, 'x');
    const std::string menuSized(64000, 'y');
    const std::string manyLines = repeated("line\r\n", 5000);
    const std::string manyParagraphs = "{\\rtf1 " + repeated("p\\par ", 5000) + "}";
    const Case cases[] = {
        {"ordinary text, whole", "Two\r\nlines", "Two\nlines", 9, false, QTextOption::WordWrap},
        {"a menu's largest description, whole", menuSized, QString(64000, 'y'), 64000, false,
         QTextOption::WrapAnywhere},
        {"a long word is still a word", std::string(1000, 'w') + " end", QString(1000, 'w') + " end", 1004,
         false, QTextOption::WordWrap},
        {"one unbroken line of 512 KB", unbroken, QString(65536, 'x'), 65536, true,
         QTextOption::WrapAnywhere},
        {"5000 lines: 4096 shown", manyLines, QStringLiteral("line\nline\n"), 4096 * 5 + 4, true,
         QTextOption::WordWrap},
        {"RTF of 5000 paragraphs", manyParagraphs, QStringLiteral("p\np\n"), 4096 * 2 + 1, true,
         QTextOption::WordWrap},
        {"RTF of a few sizes, whole", rtfOfSizes(3), QStringLiteral("s s s "), 6, false,
         QTextOption::WordWrap},
        {"RTF of 6400 sizes: 64 shown", rtfOfSizes(6400), QStringLiteral("s s s "), 64 * 2, true,
         QTextOption::WordWrap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTextEdit view;
        fillDescriptionView(view, c.description);
        const QString shown = view.toPlainText();
        const QString expectedEnd = c.cut ? QStringLiteral("\n") + kCutLine : QString();
        EXPECT_TRUE(shown.startsWith(c.shownStart)) << shown.left(40).toStdString();
        EXPECT_EQ(shown.size(), c.shownLength + expectedEnd.size());
        EXPECT_EQ(shown.endsWith(kCutLine), c.cut) << shown.right(40).toStdString();
        EXPECT_EQ(view.wordWrapMode(), c.wrap);
        if (c.cut) {
            EXPECT_LE(fontSizesOf(*view.document()).size(), 64u + 1u); // and the cut line's own
        }
    }
}

// A title's description is read only as far as the view can show it: plain text up to the bytes of
// its characters, RTF further, since a picture or a table may come before its text. Whatever is
// left unread is told by the line as a cut is.
TEST(HugeDescription, ATitlesDescriptionIsReadAsFarAsItCanBeShown) {
    const std::string picture = "{\\pict " + std::string(std::size_t(1) << 20, 'f') + "}";
    const std::string hugePicture = "{\\pict " + std::string(std::size_t(5) << 20, 'f') + "}";
    const struct {
        const char* what;
        std::string description;
        QString shown;
    } cases[] = {
        {"plain text beyond what is read", std::string(300 * 1024, 'x'),
         QString(65536, 'x') + u'\n' + kCutLine},
        {"RTF whose text follows a picture of 1 MB", "{\\rtf1 " + picture + "Text after}",
         QStringLiteral("Text after")},
        {"RTF whose text follows a picture of 5 MB", "{\\rtf1 " + hugePicture + "Text after}",
         QStringLiteral("\n") + kCutLine},
        {"a short one, whole", "Two\r\nlines", QStringLiteral("Two\nlines")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zv::ZVData title;
        title.SetDescription(c.description);
        QTextEdit view;
        fillDescriptionView(view, title);
        EXPECT_EQ(view.toPlainText(), c.shown) << view.toPlainText().left(40).toStdString();
    }
}

// The beginning of a description that goes on is cut with the line, however short the beginning.
TEST(HugeDescription, ABeginningThatGoesOnEndsWithTheLine) {
    QTextEdit view;
    fillDescriptionView(view, "Begins", true);
    EXPECT_EQ(view.toPlainText(), QStringLiteral("Begins\n") + kCutLine);
    fillDescriptionView(view, "{\\rtf1 Begins}", true);
    EXPECT_EQ(view.toPlainText(), QStringLiteral("Begins\n") + kCutLine);
}

// A cut description followed by a whole one: the second is shown whole, with no line of the first.
TEST(HugeDescription, TheNextDescriptionIsShownOnItsOwn) {
    QTextEdit view;
    fillDescriptionView(view, std::string(100000, 'x'));
    fillDescriptionView(view, "{\\rtf1 short}");
    EXPECT_EQ(view.toPlainText(), QStringLiteral("short"));
    EXPECT_EQ(view.wordWrapMode(), QTextOption::WordWrap);
}

} // namespace
