#include "Text.h"

#include <ostream>

namespace zv {

void PrintTo(const TextView& text, std::ostream* stream) {
    if (text)
        *stream << '"' << *text << '"';
    else
        *stream << "(absent)";
}

void PrintTo(const Text& text, std::ostream* stream) {
    PrintTo(text.view(), stream);
}

} // namespace zv
