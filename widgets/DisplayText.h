#pragma once

#include "catalogue/Text.h"

#include <QString>
#include <string_view>

namespace zv {

// A record's text for display: decoded from the code page; an absent text is empty.
QString displayText(const TextView& text);

// Decoded text whose CR LF and lone CR line ends become LF, so that the views break lines
// the way the user wrote them.
QString displayLines(std::string_view bytes);

} // namespace zv
