#pragma once

#include <QString>
#include <string_view>

// Descriptions in RTF: the description view shows them as rich text, the search and the
// spreadsheet export read the text the view shows.
namespace zv::rtf {

// True when the text begins with "{\rtf".
bool isRtf(std::string_view text);

// HTML for QTextEdit::setHtml. Never throws and never hangs: bad or truncated RTF gives
// whatever text could be read. Linear in the size of the input.
QString toHtml(std::string_view rtf);

// The text the description view shows for the same RTF, as its toPlainText gives it. Same
// guarantees as toHtml.
QString toPlainText(std::string_view rtf);

} // namespace zv::rtf
