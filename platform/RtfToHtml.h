#pragma once

#include <QString>
#include <string_view>

// The description view shows a description in RTF form as rich text; this turns the RTF
// into the HTML subset QTextEdit::setHtml understands.
namespace zv {

// True when the text begins with "{\rtf".
bool IsRtf(std::string_view text);

// HTML for QTextEdit::setHtml. Never throws and never hangs: bad or truncated RTF gives
// whatever text could be read. Linear in the size of the input.
QString RtfToHtml(std::string_view rtf);

// The text the description view shows for the same RTF, as its toPlainText gives it: what the
// search looks in and what a spreadsheet export writes. Same guarantees as RtfToHtml.
QString RtfToText(std::string_view rtf);

} // namespace zv
