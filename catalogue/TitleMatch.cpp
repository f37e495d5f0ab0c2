#include "TitleMatch.h"

#include "catalogue/Database.h"
#include "platform/ByteScan.h"
#include "platform/CodePage.h"
#include "text/Rtf.h"

#include <QLocale>
#include <bit>

namespace zv {

namespace {

// The raw bytes whose lower-case form is lowered; false when there are more than two.
bool bytesLoweringTo(unsigned char lowered, const std::array<unsigned char, 256>& lower,
                     std::array<char, 2>& bytes) {
    std::size_t found = 0;
    for (std::size_t b = 0; b < lower.size(); ++b) {
        if (lower[b] != lowered)
            continue;
        if (found == bytes.size())
            return false;
        bytes[found++] = static_cast<char>(b);
    }
    if (found == 1)
        bytes[1] = bytes[0];
    return found > 0;
}

// The folding of decoded texts, for code pages of more than one byte a character.
QString folded(const QString& text) {
    return QLocale().toLower(text);
}

} // namespace

void AppendFolded(std::string& out, std::string_view text) {
    if (!codepage::isSingleByte()) {
        const QByteArray utf8 = folded(codepage::decode(text)).toUtf8();
        out.append(utf8.constData(), std::size_t(utf8.size()));
        return;
    }
    const auto& lower = codepage::lowerTable();
    const std::size_t from = out.size();
    out.resize(from + text.size());
    char* folded = out.data() + from;
    for (const char c : text)
        *folded++ = char(lower[static_cast<unsigned char>(c)]);
}

TitleMatch::TitleMatch(std::string_view needle) : singleByte(codepage::isSingleByte()) {
    if (!singleByte) {
        needleText = folded(codepage::decode(needle));
        return;
    }
    lower = &codepage::lowerTable();
    AppendFolded(needleBytes, needle);
    const std::size_t length = needleBytes.size();
    if (length == 0)
        return;
    std::array<std::size_t, 256> foldedShift;
    foldedShift.fill(length);
    for (std::size_t k = 0; k + 1 < length; ++k)
        foldedShift[static_cast<unsigned char>(needleBytes[k])] = length - 1 - k;
    for (std::size_t b = 0; b < shift.size(); ++b)
        shift[b] = foldedShift[(*lower)[b]];
    const auto first = static_cast<unsigned char>(needleBytes.front());
    const auto last = static_cast<unsigned char>(needleBytes.back());
    vectorScan = bytesLoweringTo(first, *lower, firstBytes) && bytesLoweringTo(last, *lower, lastBytes);
}

bool TitleMatch::matches(const TextView& field) const {
    return field && matches(*field);
}

bool TitleMatch::matches(std::string_view field) const {
    if (field.empty())
        return false;
    if (singleByte)
        return matchesSingleByte(field);
    if (needleText.isEmpty())
        return false;
    return folded(codepage::decode(field)).contains(needleText);
}

bool TitleMatch::matchesShown(QStringView text) const {
    if (!singleByte)
        return !needleText.isEmpty() && folded(text.toString()).contains(needleText);
    // The needle holds only characters of the code page, so a character the code page lacks
    // ends every occurrence: the runs between such characters are searched one by one.
    const std::int16_t* bytes = codepage::byteTable();
    std::string run;
    run.reserve(std::size_t(text.size()));
    for (const QChar c : text) {
        const int byte = bytes[c.unicode()];
        if (byte >= 0) {
            run.push_back(char(byte));
            continue;
        }
        if (matchesSingleByte(run))
            return true;
        run.clear();
    }
    return matchesSingleByte(run);
}

bool TitleMatch::matchesDescription(const TextView& description) const {
    if (description && rtf::isRtf(*description))
        return matchesShown(rtf::toPlainText(*description));
    return matches(description);
}

bool TitleMatch::matchesSingleByte(std::string_view field) const {
    if (needleBytes.empty() || field.size() < needleBytes.size())
        return false;
    if (bytescan::kVectorised && vectorScan)
        return matchesVector(field);
    return matchesHorspool(field);
}

// Whether the needle starts at text; the caller has checked that the field holds it.
bool TitleMatch::matchesAt(const unsigned char* text) const {
    const auto& table = *lower;
    const auto* needle = reinterpret_cast<const unsigned char*>(needleBytes.data());
    for (std::size_t k = 0; k < needleBytes.size(); ++k)
        if (table[text[k]] != needle[k])
            return false;
    return true;
}

// Horspool's scan on lower-cased bytes, for any code page table.
bool TitleMatch::matchesHorspool(std::string_view field) const {
    const std::size_t length = needleBytes.size();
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

// Sixteen start positions at a time: a candidate has a variant of the needle's first byte at
// its start and of its last byte at its end; only candidates are compared in full.
bool TitleMatch::matchesVector(std::string_view field) const {
    const auto* text = reinterpret_cast<const unsigned char*>(field.data());
    const std::size_t last = needleBytes.size() - 1;
    const std::size_t starts = field.size() - last; // positions where the needle fits
    std::size_t at = 0;
    // Both 16-byte reads end inside the field: at + last + 16 <= size.
    for (; at + bytescan::kWidth <= starts; at += bytescan::kWidth) {
        const unsigned heads = bytescan::matchMask(field.data() + at, firstBytes);
        const unsigned tails = bytescan::matchMask(field.data() + at + last, lastBytes);
        for (unsigned mask = heads & tails; mask != 0; mask &= mask - 1)
            if (matchesAt(text + at + std::size_t(std::countr_zero(mask))))
                return true;
    }
    for (; at < starts; ++at)
        if (matchesAt(text + at))
            return true;
    return false;
}

std::vector<std::int32_t> SearchRows(const ZVDatabase& database, std::span<const std::int32_t> rows,
                                     SearchField field, std::string_view needle) {
    const TitleMatch match(needle);
    std::vector<std::int32_t> hits;
    hits.reserve(rows.size());
    if (field == SearchField::Name) {
        for (const std::int32_t index : rows)
            if (match.matches(database.GetItem(index).GetName()))
                hits.push_back(index);
        return hits;
    }
    database.VisitTexts(rows, false, [&](std::int32_t index, const ZVData&, const LongTexts& texts) {
        if (match.matchesDescription(texts.description))
            hits.push_back(index);
    });
    return hits;
}

} // namespace zv
