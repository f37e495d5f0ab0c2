#pragma once

#include "catalogue/Text.h"

#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class ZVDatabase;

enum class SearchField { Name, Description };

// Whether a text contains the needle, case ignored by the code page's locale-aware lower-casing.
// The needle is lower-cased once here; an empty needle or an empty or absent text never matches.
class TitleMatch {
public:
    explicit TitleMatch(std::string_view needle);

    bool matches(const TextView& field) const;
    bool matches(std::string_view field) const;
    // A text as shown (decoded), matched as the same text in the code page would be.
    bool matchesShown(QStringView text) const;
    // A description in RTF is matched by the text the description view shows, never by its
    // control words, font table or other hidden parts; any other description as it is.
    bool matchesDescription(const TextView& description) const;

private:
    bool matchesSingleByte(std::string_view field) const;
    bool matchesHorspool(std::string_view field) const;
    bool matchesVector(std::string_view field) const;
    bool matchesAt(const unsigned char* text) const;

    bool singleByte;
    std::string needleBytes; // lower-cased, single-byte code pages
    QString needleText;      // lower-cased, multi-byte code pages
    const std::array<unsigned char, 256>* lower = nullptr;
    // Skip of the case-folding Horspool scan, indexed by the raw byte under the window's end.
    std::array<std::size_t, 256> shift{};
    // The raw bytes that lower-case to the needle's first and last byte (twice the same when
    // only one does); vectorScan is false when some byte has more than two.
    std::array<char, 2> firstBytes{};
    std::array<char, 2> lastBytes{};
    bool vectorScan = false;
};

// Appends text as the title match compares texts, case folded: for a single-byte code page each
// byte through the code page's lower-case table, else the decoded text lower-cased by the locale,
// in UTF-8. Two texts that fold alike are the same text to the search.
void AppendFolded(std::string& out, std::string_view text);

// The record indexes of those rows (record indexes) whose field matches, in row order.
std::vector<std::int32_t> SearchRows(const ZVDatabase& database, std::span<const std::int32_t> rows,
                                     SearchField field, std::string_view needle);

} // namespace zv
