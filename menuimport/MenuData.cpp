#include "MenuData.h"

#include "catalogue/Database.h"
#include "platform/ByteView.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <string_view>

namespace zv {

namespace {

constexpr std::size_t kLengthPrefixSize = 2;
// The colon of a key line is looked for among this many first characters.
constexpr std::size_t kKeySearchLength = 250;
constexpr std::size_t kKeyLength = 4;
constexpr std::string_view kBlockEnd = "<END>";

enum class Key { None, Name, Type, Size, Publisher, Os, Memory, Disc, Description, Script };

Key keyOf(std::string_view line) {
    const std::size_t colon = line.substr(0, kKeySearchLength).find(':');
    if (colon != kKeyLength)
        return Key::None;
    static constexpr std::array<std::pair<std::string_view, Key>, 9> keys = {{
        {"NAME", Key::Name},
        {"TYPE", Key::Type},
        {"SIZE", Key::Size},
        {"PUBL", Key::Publisher},
        {"OS  ", Key::Os},
        {"MEM ", Key::Memory},
        {"CDNR", Key::Disc},
        {"DESC", Key::Description},
        {"ZVSL", Key::Script},
    }};
    for (const auto& [text, key] : keys)
        if (line.substr(0, kKeyLength) == text)
            return key;
    return Key::None;
}

bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Like the C library's atoi, but a value out of the 32-bit range saturates instead of
// being undefined.
std::int32_t atoiValue(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isCSpace(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    std::int64_t value = 0;
    constexpr std::int64_t limit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min(limit, value * 10 + (text[at] - '0'));
    if (negative)
        return std::int32_t(-value);
    return std::int32_t(std::min(value, limit - 1));
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Only ASCII letters fold, whatever the locale.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (asciiLower(text[i]) != asciiLower(prefix[i]))
            return false;
    return true;
}

// Entries of a CD menu that are no titles.
bool isPseudoTitle(const TextView& name) {
    const std::string_view text = name.value_or(std::string_view());
    return text.starts_with("----") || startsWithIgnoringCase(text, "Note!") ||
           startsWithIgnoringCase(text, "Release Info") || startsWithIgnoringCase(text, "Install menu") ||
           startsWithIgnoringCase(text, "Intall menu");
}

// A description or script: the lines after its key line up to the end line. Once a line does
// not fit, the rest of the block is dropped so that the text keeps whole lines.
struct Block {
    PayloadLines::Iterator first;
    PayloadLines::Iterator end; // the end line, or the end of the lines when the block is not closed
    std::size_t kept = 0;
    std::size_t size = 0;
};

Block measureBlock(PayloadLines::Iterator first, PayloadLines::Iterator last) {
    Block block{first, first, 0, 0};
    bool full = false;
    for (; block.end != last && !(*block.end).starts_with(kBlockEnd); ++block.end) {
        // The line, its line feed and the terminating zero must fit.
        full = full || block.size + (*block.end).size() + 2 > kBlockTextLimit;
        if (full)
            continue;
        block.size += (*block.end).size() + 1;
        ++block.kept;
    }
    return block;
}

// Measured first so that the text is built in one allocation and then moved into the record.
std::string blockText(const Block& block) {
    std::string text;
    text.reserve(block.size);
    auto line = block.first;
    for (std::size_t i = 0; i < block.kept; ++i, ++line) {
        text.append(*line);
        text.push_back('\n');
    }
    return text;
}

} // namespace

PayloadLines::Iterator::Iterator(std::span<const std::uint8_t> payload, std::size_t at)
    : payload(payload), next(at) {
    advance();
}

void PayloadLines::Iterator::advance() {
    const std::size_t at = next;
    next = kEnd;
    line = {};
    const ByteView bytes(payload);
    const auto prefix = at == kEnd ? std::nullopt : bytes.u16le(at);
    if (!prefix)
        return;
    const auto length = std::int16_t(*prefix);
    const std::uint64_t textAt = std::uint64_t(at) + kLengthPrefixSize;
    const auto text = length < 0 ? std::nullopt : bytes.bytes(textAt, std::uint64_t(length));
    if (!text)
        return;
    // A line ends early at a zero byte.
    const auto zero = std::find(text->begin(), text->end(), std::uint8_t(0));
    line = std::string_view(reinterpret_cast<const char*>(text->data()), std::size_t(zero - text->begin()));
    next = std::size_t(textAt) + text->size();
}

std::size_t PayloadLines::count() const {
    return std::size_t(std::distance(begin(), end()));
}

bool ParseMenuData(ZVDatabase& database, const PayloadLines& lines, std::int32_t cdNumber,
                   std::uint8_t category, std::size_t titleRoom) {
    const auto freshRecord = [&] {
        ZVData record;
        record.SetCdNumber(cdNumber);
        record.SetCategory(category);
        return record;
    };
    auto record = freshRecord();
    const std::string label = "Zelvador " + std::to_string(cdNumber);

    for (auto at = lines.begin(); at != lines.end(); ++at) {
        const std::string_view line = *at;
        const std::string_view value =
            line.size() > kKeyLength + 1 ? line.substr(kKeyLength + 1) : std::string_view();
        switch (keyOf(line)) {
        case Key::Name:
            record.SetName(value);
            break;
        case Key::Type:
            record.SetSubject(value);
            break;
        case Key::Size:
            record.SetSizeMb(atoiValue(value));
            break;
        case Key::Publisher:
            record.SetPublisher(value);
            break;
        case Key::Os:
            record.SetOs(value);
            break;
        case Key::Memory:
            record.SetMemory(atoiValue(value));
            break;
        case Key::Disc:
            record.SetDisc(atoiValue(value));
            break;
        case Key::Description: {
            const Block block = measureBlock(std::next(at), lines.end());
            at = block.end;
            if (block.end == lines.end())
                return true;
            record.SetDescription(blockText(block));
            if (!isPseudoTitle(record.GetName())) {
                if (titleRoom == 0)
                    return false;
                --titleRoom;
                database.AppendRecord(std::move(record));
                database.AddCdLabel(label);
            }
            record = freshRecord();
            break;
        }
        case Key::Script: {
            const Block block = measureBlock(std::next(at), lines.end());
            at = block.end;
            if (block.end == lines.end())
                return true;
            record.SetScript(blockText(block));
            break;
        }
        case Key::None:
            break;
        }
    }
    return true;
}

} // namespace zv
