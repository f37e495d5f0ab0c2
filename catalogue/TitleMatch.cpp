#include "TitleMatch.h"

#include "platform/CodePage.h"

#include <QLocale>

namespace zv {

TitleMatch::TitleMatch(std::string_view needle) : singleByte(codepage::isSingleByte()) {
    if (!singleByte) {
        needleText = QLocale().toLower(codepage::decode(needle));
        return;
    }
    lower = &codepage::lowerTable();
    needleBytes = codepage::toLower(needle);
    const std::size_t length = needleBytes.size();
    if (length == 0)
        return;
    std::array<std::size_t, 256> foldedShift;
    foldedShift.fill(length);
    for (std::size_t k = 0; k + 1 < length; ++k)
        foldedShift[static_cast<unsigned char>(needleBytes[k])] = length - 1 - k;
    for (std::size_t b = 0; b < shift.size(); ++b)
        shift[b] = foldedShift[(*lower)[b]];
}

bool TitleMatch::matches(const Text& field) const {
    return field && matches(std::string_view(*field));
}

bool TitleMatch::matches(std::string_view field) const {
    if (field.empty())
        return false;
    if (singleByte)
        return matchesSingleByte(field);
    if (needleText.isEmpty())
        return false;
    return QLocale().toLower(codepage::decode(field)).contains(needleText);
}

bool TitleMatch::matchesSingleByte(std::string_view field) const {
    const std::size_t length = needleBytes.size();
    if (length == 0 || field.size() < length)
        return false;
    const auto& table = *lower;
    const auto* text = reinterpret_cast<const unsigned char*>(field.data());
    const auto* needle = reinterpret_cast<const unsigned char*>(needleBytes.data());
    const std::size_t last = length - 1;
    for (std::size_t at = 0; at + length <= field.size(); at += shift[text[at + last]]) {
        std::size_t k = last;
        while (table[text[at + k]] == needle[k]) {
            if (k == 0)
                return true;
            --k;
        }
    }
    return false;
}

std::vector<std::int32_t> SearchRows(const ZVDatabase& database, std::span<const std::int32_t> rows,
                                     SearchField field, std::string_view needle) {
    const TitleMatch match(needle);
    std::vector<std::int32_t> hits;
    hits.reserve(rows.size());
    for (const std::int32_t index : rows) {
        const ZVData& record = database.GetItem(index);
        const Text& text = field == SearchField::Name ? record.GetName() : record.GetDescription();
        if (match.matches(text))
            hits.push_back(index);
    }
    return hits;
}

} // namespace zv
