#include "DuplicateNames.h"

#include "Database.h"
#include "TitleMatch.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>

namespace zv {

namespace {

// A folded name met, with its first title.
struct FoldedName {
    std::size_t keyOffset;
    std::size_t keyLength;
    std::size_t hash;
    std::int32_t position;
    std::int32_t cdNumber;
};

// A title of a name on another CD than the name's first title.
struct OtherPlace {
    std::size_t name;
    NamePlace place;
};

// The folded names of the titles, each once, in one block of text: an open-addressing table
// sized for every title at once, so that a million names cost no allocation each.
class FoldedNames {
public:
    explicit FoldedNames(std::size_t titles) {
        std::size_t size = 16;
        while (size < titles * 2)
            size *= 2;
        buckets.assign(size, kEmpty);
        names.reserve(titles);
    }

    // The index of text's folded name; added, with its first title, when it is new.
    std::size_t find(std::string_view text, std::int32_t position, std::int32_t cdNumber) {
        const std::size_t offset = keys.size();
        AppendFolded(keys, text);
        const std::string_view key(keys.data() + offset, keys.size() - offset);
        const std::size_t hash = std::hash<std::string_view>{}(key);
        const std::size_t mask = buckets.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            if (buckets[slot] == kEmpty) {
                buckets[slot] = names.size();
                names.push_back({offset, key.size(), hash, position, cdNumber});
                return buckets[slot];
            }
            const FoldedName& name = names[buckets[slot]];
            if (name.hash == hash && keyOf(name) == key) {
                keys.resize(offset);
                return buckets[slot];
            }
        }
    }

    const FoldedName& operator[](std::size_t name) const { return names[name]; }

private:
    static constexpr std::size_t kEmpty = SIZE_MAX;

    std::string_view keyOf(const FoldedName& name) const {
        return std::string_view(keys.data() + name.keyOffset, name.keyLength);
    }

    std::string keys;
    std::vector<FoldedName> names;
    std::vector<std::size_t> buckets;
};

// The places of the names of others, which is sorted by name, then CD, then position: each
// name's first place, then the first of its titles on each other CD.
std::vector<DuplicateName> gathered(const FoldedNames& folded, const std::vector<OtherPlace>& others) {
    std::vector<DuplicateName> duplicates;
    for (std::size_t i = 0; i < others.size(); ++i) {
        const std::size_t name = others[i].name;
        if (i == 0 || others[i - 1].name != name) {
            const FoldedName& first = folded[name];
            duplicates.push_back({first.position, {{first.cdNumber, first.position}}});
        } else if (others[i - 1].place.cdNumber == others[i].place.cdNumber) {
            continue;
        }
        duplicates.back().places.push_back(others[i].place);
    }
    return duplicates;
}

} // namespace

std::vector<DuplicateName> FindDuplicateNames(const ZVDatabase& database) {
    FoldedNames folded(std::size_t(database.GetCount()));
    std::vector<OtherPlace> others;
    for (std::int32_t i = 0; i < database.GetCount(); ++i) {
        const ZVData& record = database.GetItem(i);
        const std::string_view name = record.GetName().value_or(std::string_view());
        if (name.empty())
            continue;
        const std::size_t index = folded.find(name, i, record.GetCdNumber());
        if (folded[index].cdNumber != record.GetCdNumber())
            others.push_back({index, {record.GetCdNumber(), i}});
    }
    std::sort(others.begin(), others.end(), [](const OtherPlace& a, const OtherPlace& b) {
        return std::tie(a.name, a.place.cdNumber, a.place.position) <
               std::tie(b.name, b.place.cdNumber, b.place.position);
    });
    std::vector<DuplicateName> duplicates = gathered(folded, others);
    for (DuplicateName& duplicate : duplicates)
        std::sort(duplicate.places.begin(), duplicate.places.end(),
                  [](const NamePlace& a, const NamePlace& b) { return a.cdNumber < b.cdNumber; });
    std::sort(duplicates.begin(), duplicates.end(), [&](const DuplicateName& a, const DuplicateName& b) {
        const int order = CompareByName(database.GetItem(a.position), database.GetItem(b.position));
        return order != 0 ? order < 0 : a.position < b.position;
    });
    return duplicates;
}

} // namespace zv
