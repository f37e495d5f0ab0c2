#pragma once

#include "catalogue/Text.h"

#include <QStringView>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zvtool {

// One JSON document written to standard output as it is made, so that a million titles never
// stand in memory as objects. UTF-8; the catalogue's texts decoded from the code page; every
// control character (C0, DEL, C1) written as \u00NN, which keeps the text whole and lets no raw
// control reach a terminal. Each element of a top-level array goes on a line of its own.
// A run that fails part-way leaves the document unclosed, so that a reader fails as well.
class JsonOut {
public:
    JsonOut() = default;
    JsonOut(const JsonOut&) = delete;
    JsonOut& operator=(const JsonOut&) = delete;

    JsonOut& beginObject();
    JsonOut& endObject();
    JsonOut& beginArray();
    JsonOut& endArray();
    // The name of the next value of an object; ours, in ASCII.
    JsonOut& key(std::string_view name);
    JsonOut& number(std::int64_t value);
    JsonOut& null();
    // Our own text, in UTF-8.
    JsonOut& ours(std::string_view utf8);
    // A text of the catalogue in the code page; absent is null.
    JsonOut& text(const zv::TextView& codePageText);
    // The same for a text that the catalogue gives as a string, where absent reads as empty.
    JsonOut& textOrNull(std::string_view codePageText);
    JsonOut& text(QStringView decoded);
    JsonOut& textOrNull(QStringView decoded);
    // Writes what is left, with a line end; every array and object must be closed.
    void finish();

private:
    void beforeValue();
    // Writes utf8 as a JSON string.
    void string(std::string_view utf8);
    void flushIfFull();

    std::string out;
    // The UTF-8 of a text before it is escaped; kept to save its allocation.
    std::string utf8;
    // The closing bracket of each array and object open.
    std::vector<char> open;
    bool first = true;
    bool afterKey = false;
};

} // namespace zvtool
