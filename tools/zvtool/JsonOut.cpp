#include "JsonOut.h"

#include "Cli.h"

#include "platform/Utf8Text.h"

#include <cassert>

namespace zvtool {

namespace {

// Written out once this much has gathered.
constexpr std::size_t kFlushSize = std::size_t(1) << 20;

void appendEscape(std::string& out, unsigned code) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u00";
    out += kHex[(code >> 4) & 0xF];
    out += kHex[code & 0xF];
}

// The length of the escape-free run at the start of text; C1 controls are U+0080 to U+009F,
// in UTF-8 0xC2 followed by 0x80 to 0x9F.
std::size_t plainRun(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F || c == '"' || c == '\\')
            return i;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            return i;
    }
    return text.size();
}

} // namespace

void JsonOut::beforeValue() {
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (!first)
        out += ',';
    first = false;
    if (open.size() == 1 && open.back() == ']')
        out += '\n';
}

JsonOut& JsonOut::beginObject() {
    beforeValue();
    out += '{';
    open.push_back('}');
    first = true;
    return *this;
}

JsonOut& JsonOut::endObject() {
    assert(!open.empty() && open.back() == '}');
    out += '}';
    open.pop_back();
    first = false;
    flushIfFull();
    return *this;
}

JsonOut& JsonOut::beginArray() {
    beforeValue();
    out += '[';
    open.push_back(']');
    first = true;
    return *this;
}

JsonOut& JsonOut::endArray() {
    assert(!open.empty() && open.back() == ']');
    if (open.size() == 1 && !first)
        out += '\n';
    out += ']';
    open.pop_back();
    first = false;
    return *this;
}

JsonOut& JsonOut::key(std::string_view name) {
    beforeValue();
    string(name);
    out += ':';
    afterKey = true;
    return *this;
}

JsonOut& JsonOut::number(std::int64_t value) {
    beforeValue();
    out += std::to_string(value);
    return *this;
}

JsonOut& JsonOut::null() {
    beforeValue();
    out += "null";
    return *this;
}

JsonOut& JsonOut::ours(std::string_view text) {
    beforeValue();
    string(text);
    return *this;
}

JsonOut& JsonOut::text(const zv::TextView& codePageText) {
    if (!codePageText)
        return null();
    utf8.clear();
    zv::codepage::appendUtf8(utf8, *codePageText, zv::codepage::Controls::Kept);
    return ours(utf8);
}

JsonOut& JsonOut::textOrNull(std::string_view codePageText) {
    return codePageText.empty() ? null() : text(zv::TextView(codePageText));
}

JsonOut& JsonOut::text(QStringView decoded) {
    utf8.clear();
    zv::codepage::appendUtf8(utf8, decoded, zv::codepage::Controls::Kept);
    return ours(utf8);
}

JsonOut& JsonOut::textOrNull(QStringView decoded) {
    return decoded.isEmpty() ? null() : text(decoded);
}

void JsonOut::string(std::string_view text) {
    out += '"';
    while (!text.empty()) {
        const std::size_t run = plainRun(text);
        out.append(text.substr(0, run));
        if (run == text.size())
            break;
        const auto c = static_cast<unsigned char>(text[run]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
            text.remove_prefix(run + 1);
        } else if (c == 0xC2) {
            appendEscape(out, static_cast<unsigned char>(text[run + 1]));
            text.remove_prefix(run + 2);
        } else {
            appendEscape(out, c);
            text.remove_prefix(run + 1);
        }
    }
    out += '"';
}

void JsonOut::flushIfFull() {
    if (out.size() < kFlushSize)
        return;
    writeOut(out);
    out.clear();
}

void JsonOut::finish() {
    assert(open.empty());
    out += '\n';
    writeOut(out);
    out.clear();
}

} // namespace zvtool
