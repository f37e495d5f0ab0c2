#include "DescriptionView.h"

#include "catalogue/Database.h"
#include "text/Rtf.h"
#include "widgets/DisplayText.h"

#include <QCoreApplication>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

namespace {

// Above any description a CD menu holds (its payloads are at most 64000 bytes); laying out this
// much, even as one line, takes a few tens of milliseconds.
constexpr qsizetype kShownCharacters = 65536;
// Each line and each run of another format costs the layout a block or a fragment; each font size
// the loading of a font, the first time.
constexpr qsizetype kShownLines = 4096;
constexpr qsizetype kShownFormatRuns = 1000;
constexpr qsizetype kShownFontSizes = 64;
// Longer, a run of characters without a blank is no word: the view wraps it anywhere, since
// looking for its end at every line takes a time that grows with the square of its length.
constexpr qsizetype kLongestWord = 1000;
// The most bytes a shown character takes in any code page, and a CR LF pair two for one.
constexpr std::size_t kBytesPerCharacter = 4;
// What is read of a description to fill the view: plain text gives at most one character per
// byte; RTF may spend many bytes on markup (a font table, a picture) before its text.
constexpr std::size_t kPlainBytesRead = kBytesPerCharacter * std::size_t(kShownCharacters);
constexpr std::size_t kRtfBytesRead = std::size_t(4) << 20;

QString cutLine() {
    return QCoreApplication::translate("DescriptionView",
                                       "[The rest of this description is not shown: it is too long for "
                                       "this view. File > Export writes it whole.]");
}

qsizetype longestWord(QStringView text) {
    qsizetype longest = 0;
    qsizetype word = 0;
    for (const QChar c : text) {
        word = c == u' ' || c == u'\t' || c == u'\n' ? 0 : word + 1;
        longest = std::max(longest, word);
    }
    return longest;
}

// The plain text the view shows, cut after kShownCharacters or kShownLines; true when it was.
bool shownPlainText(std::string_view description, QString& text) {
    // Only the bytes that can be shown are decoded.
    text = zv::displayLines(description.substr(0, kBytesPerCharacter * kShownCharacters));
    qsizetype end = std::min(text.size(), kShownCharacters);
    if (end < text.size() && text.at(end - 1).isHighSurrogate())
        --end;
    qsizetype lines = 0;
    for (qsizetype at = text.indexOf(u'\n'); at >= 0 && at < end; at = text.indexOf(u'\n', at + 1)) {
        if (++lines > kShownLines) {
            end = at;
            break;
        }
    }
    if (end == text.size())
        return false;
    text.truncate(end);
    return true;
}

void setWrap(QTextEdit& view, qsizetype longest) {
    view.setWordWrapMode(longest > kLongestWord ? QTextOption::WrapAnywhere : QTextOption::WordWrap);
}

} // namespace

void fillDescriptionView(QTextEdit& view, std::string_view description, bool goesOn) {
    bool cut = goesOn;
    if (zv::rtf::isRtf(description)) {
        const zv::rtf::HtmlDocument document =
            zv::rtf::toHtml(description, {kShownCharacters, kShownLines, kShownFormatRuns, kShownFontSizes});
        setWrap(view, document.longestWord);
        view.setHtml(document.html);
        cut = cut || document.cut;
    } else {
        QString text;
        cut = shownPlainText(description, text) || cut;
        setWrap(view, longestWord(text));
        view.setPlainText(text);
    }
    if (!cut)
        return;
    QTextCursor end(view.document());
    end.movePosition(QTextCursor::End);
    end.insertBlock(QTextBlockFormat(), QTextCharFormat());
    end.insertText(cutLine());
}

void fillDescriptionView(QTextEdit& view, const zv::ZVData& title) {
    zv::ZVData::TextPrefix shown = title.GetDescriptionPrefix(kPlainBytesRead);
    if (shown.goesOn && shown.text && zv::rtf::isRtf(*shown.text))
        shown = title.GetDescriptionPrefix(kRtfBytesRead);
    fillDescriptionView(view, shown.text.value_or(std::string()), shown.goesOn);
}
