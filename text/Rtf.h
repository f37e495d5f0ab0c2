#pragma once

#include <QString>
#include <limits>
#include <string_view>

// Descriptions in RTF: the description view shows them as rich text, the search and the
// spreadsheet export read the text the view shows.
namespace zv::rtf {

// True when the text begins with "{\rtf".
bool isRtf(std::string_view text);

// HTML for QTextEdit::setHtml. Never throws and never hangs: bad or truncated RTF gives
// whatever text could be read. Linear in the size of the input.
QString toHtml(std::string_view rtf);

// How much of a document a view is given: the document is cut where it first goes beyond one of
// these, each a cost of laying it out (a new font size the most: the font is loaded).
struct HtmlLimits {
    static constexpr qsizetype kNone = std::numeric_limits<qsizetype>::max();
    qsizetype characters = kNone;
    qsizetype lines = kNone; // line and paragraph ends
    qsizetype formatRuns = kNone;
    qsizetype fontSizes = kNone;
};

struct HtmlDocument {
    QString html;
    // The document goes on beyond the limits; the rest was not read.
    bool cut = false;
    // The most characters in a row without a blank or a line end: a view may wrap such text
    // anywhere rather than search for a word's end.
    qsizetype longestWord = 0;
};

// The same HTML, up to the limits.
HtmlDocument toHtml(std::string_view rtf, const HtmlLimits& limits);

// The text the description view shows for the same RTF, as its toPlainText gives it. Same
// guarantees as toHtml.
QString toPlainText(std::string_view rtf);

} // namespace zv::rtf
