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

// A title of a name on another CD than the name's first title.
struct OtherPlace {
    std::size_t name;
    NamePlace place;
};

// The folded names of the titles, each once: an open-addressing table sized for every title at
// once, so that a million names cost no allocation each. A name is kept as its first title (whose
// name is folded again to compare it) and part of its key's hash, which is compared first.
class FoldedNames {
public:
    explicit FoldedNames(const TitleNames& titles) : titles(titles) {
        const auto count = std::size_t(titles.count());
        std::size_t size = 16;
        while (size < count * 2)
            size *= 2;
        names.resize(size);
        mask = size - 1;
    }

    // Fetches where the look-up of a key of that hash begins into the cache.
    void prefetchFor(std::uint64_t hash) const { prefetch(&names[hash & mask]); }

    // The index of the folded name key of the title at position; added when it is new.
    std::size_t find(std::string_view key, std::uint64_t hash, std::int32_t position) {
        const auto tag = std::uint32_t(hash >> 32);
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            Name& name = names[slot];
            if (name.position < 0) {
                name = {tag, position};
                return slot;
            }
            if (name.tag == tag && isKeyOf(key, name))
                return slot;
        }
    }

    // The position of the name's first title.
    std::int32_t firstOf(std::size_t name) const { return names[name].position; }

private:
    // A name met, by its first title; none there while position is negative.
    struct Name {
        std::uint32_t tag = 0;
        std::int32_t position = -1;
    };

    bool isKeyOf(std::string_view key, const Name& name) {
        folded.clear();
        AppendFolded(folded, titles.name(name.position));
        return folded == key;
    }

    const TitleNames& titles;
    std::vector<Name> names;
    std::size_t mask = 0;
    std::string folded;
};

// The places of the names of others, which is sorted by name, then CD, then position: each
// name's first place, then the first of its titles on each other CD.
std::vector<DuplicateName> gathered(const TitleNames& titles, const FoldedNames& folded,
                                    const std::vector<OtherPlace>& others) {
    std::vector<DuplicateName> duplicates;
    for (std::size_t i = 0; i < others.size(); ++i) {
        const std::size_t name = others[i].name;
        if (i == 0 || others[i - 1].name != name) {
            const std::int32_t first = folded.firstOf(name);
            duplicates.push_back({first, {{titles.cdNumber(first), first}}});
        } else if (others[i - 1].place.cdNumber == others[i].place.cdNumber) {
            continue;
        }
        duplicates.back().places.push_back(others[i].place);
    }
    return duplicates;
}

} // namespace

// Names are folded and hashed a batch ahead of their look-ups, whose buckets are fetched meanwhile:
// the table of a large catalogue is far larger than the processor's caches.
constexpr std::int64_t kBatch = 16;

std::int32_t CatalogueNames::count() const {
    return database.GetCount();
}

std::string_view CatalogueNames::name(std::int32_t position) const {
    return database.GetItem(position).GetName().value_or(std::string_view());
}

std::int32_t CatalogueNames::cdNumber(std::int32_t position) const {
    return database.GetItem(position).GetCdNumber();
}

std::vector<DuplicateName> FindDuplicateNames(const ZVDatabase& database) {
    return FindDuplicateNames(CatalogueNames(database));
}

std::vector<DuplicateName> FindDuplicateNames(const TitleNames& titles) {
    const std::int64_t count = titles.count();
    FoldedNames folded(titles);
    std::vector<OtherPlace> others;
    struct Pending {
        std::size_t keyOffset;
        std::size_t keyLength;
        std::uint64_t hash;
        std::int32_t position;
    };
    std::vector<Pending> batch;
    std::string batchKeys;
    for (std::int64_t start = 0; start < count; start += kBatch) {
        batch.clear();
        batchKeys.clear();
        for (auto i = std::int32_t(start); i < std::min(count, start + kBatch); ++i) {
            const std::string_view name = titles.name(i);
            if (name.empty())
                continue;
            const std::size_t offset = batchKeys.size();
            AppendFolded(batchKeys, name);
            const std::size_t length = batchKeys.size() - offset;
            const std::uint64_t hash =
                std::hash<std::string_view>{}(std::string_view(batchKeys).substr(offset));
            folded.prefetchFor(hash);
            batch.push_back({offset, length, hash, i});
        }
        for (const Pending& pending : batch) {
            const std::int32_t cd = titles.cdNumber(pending.position);
            const std::string_view key =
                std::string_view(batchKeys).substr(pending.keyOffset, pending.keyLength);
            const std::size_t index = folded.find(key, pending.hash, pending.position);
            if (titles.cdNumber(folded.firstOf(index)) != cd)
                others.push_back({index, {cd, pending.position}});
        }
    }
    std::sort(others.begin(), others.end(), [](const OtherPlace& a, const OtherPlace& b) {
        return std::tie(a.name, a.place.cdNumber, a.place.position) <
               std::tie(b.name, b.place.cdNumber, b.place.position);
    });
    std::vector<DuplicateName> duplicates = gathered(titles, folded, others);
    for (DuplicateName& duplicate : duplicates)
        std::sort(duplicate.places.begin(), duplicate.places.end(),
                  [](const NamePlace& a, const NamePlace& b) { return a.cdNumber < b.cdNumber; });
    std::sort(duplicates.begin(), duplicates.end(), [&](const DuplicateName& a, const DuplicateName& b) {
        // CompareByName: std::string_view orders bytes as unsigned.
        const int order = titles.name(a.position).compare(titles.name(b.position));
        return order != 0 ? order < 0 : a.position < b.position;
    });
    return duplicates;
}

} // namespace zv
