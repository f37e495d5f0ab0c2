#pragma once

#include "CdOverview.h"
#include "Text.h"

#include "platform/FileIdentity.h"
#include "platform/MemoryBlock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zv {

class TextSource;
struct TitleFilter;
class ZVDatabase;

// What a kept index is valid for: one state of one catalogue file, read under one code page and
// locale (the order of the CD labels depends on them), by this program's version.
struct IndexKey {
    FileIdentity identity;
    std::string path; // canonical, UTF-8
    std::string codePage;
    std::string locale;
};

// The bytes of an index file, read by offset; false when they cannot all be read.
class IndexBytes {
public:
    IndexBytes() = default;
    IndexBytes(const IndexBytes&) = delete;
    IndexBytes& operator=(const IndexBytes&) = delete;
    virtual ~IndexBytes() = default;
    virtual std::uint64_t size() const = 0;
    virtual bool readAt(std::uint64_t offset, char* into, std::size_t size) const = 0;
};

// Where IndexWriter puts an index: its bytes in order, then the header at the start.
class IndexOutput {
public:
    IndexOutput() = default;
    IndexOutput(const IndexOutput&) = delete;
    IndexOutput& operator=(const IndexOutput&) = delete;
    virtual ~IndexOutput() = default;
    // Throws ZVError when the bytes cannot be written.
    virtual void append(const char* bytes, std::size_t size) = 0;
    virtual void writeHeader(const char* bytes, std::size_t size) = 0;
};

// An index held in memory (tests, the fuzz target) as it is written and read.
class IndexInMemory : public IndexBytes, public IndexOutput {
public:
    std::string bytes;

    std::uint64_t size() const override { return bytes.size(); }
    bool readAt(std::uint64_t offset, char* into, std::size_t size) const override {
        if (offset > bytes.size() || size > bytes.size() - offset)
            return false;
        std::copy_n(bytes.data() + offset, size, into);
        return true;
    }
    void append(const char* data, std::size_t size) override { bytes.append(data, size); }
    void writeHeader(const char* data, std::size_t size) override {
        bytes.replace(0, std::min(size, bytes.size()), data, size);
    }
};

// Whether the catalogue is as a read of its file left it (no text set since): only such a
// catalogue is kept as an index.
bool CanKeepIndex(const ZVDatabase& database);
// Writes the index of a catalogue just read whole from the file of key. Throws ZVError when out fails.
void WriteIndex(const ZVDatabase& database, const IndexKey& key, IndexOutput& out);

// What a window shows first of a catalogue, read from its kept index without the rest: the count,
// the titles per CD and category, and the first records in catalogue order (in a catalogue with
// every label, whose long texts are read from the catalogue file).
struct FirstScreen {
    std::int32_t count = 0;
    std::vector<CdCategoryCount> held;
    std::unique_ptr<ZVDatabase> records;
};

// A kept index, read as untrusted bytes: every part is checked against its checksum before it is
// used, and every count, size and offset against the index's size and the catalogue's. A part
// that fails gives nothing, and the caller reads the catalogue file instead.
class KeptIndex {
public:
    // The index in bytes when it is one of this layout and program, for exactly key; checks the
    // header and the table of checksums only.
    static std::optional<KeptIndex> Open(std::unique_ptr<IndexBytes> bytes, const IndexKey& key);

    int version() const { return fileVersion; }
    std::int32_t count() const { return recordCount; }
    // The CD labels in label order.
    std::optional<std::vector<std::string>> labels() const;

    // The titles a filter lets through, in catalogue order, with what a list shows of them; read
    // from the table of CD numbers and categories and the lines of the groups that pass.
    struct Line {
        std::int32_t row;
        std::int32_t cdNumber;
        std::uint8_t category;
        TextView name;
    };
    struct Lines {
        std::vector<Line> lines;
        std::vector<MemoryBlock> bytes; // the names point into these
    };
    std::optional<Lines> linesPassing(const TitleFilter& filter) const;

    // How many titles each CD number and category has, from the table of groups alone.
    std::optional<std::vector<CdCategoryCount>> heldCounts() const;

    // The titles of one CD number and category, and where their lines are.
    struct Group {
        std::int32_t cdNumber;
        std::uint8_t category;
        std::uint32_t rows;
        std::uint64_t linesOffset;
        std::uint64_t linesSize;
    };

    // Makes an empty catalogue what a read of the file gives, its long texts read from source
    // (the catalogue file held open). False, and the catalogue left empty, when a part is damaged.
    bool loadInto(ZVDatabase& database, std::unique_ptr<TextSource> source) const;
    // The first screen with the first `first` records (fewer in a smaller catalogue), their long
    // texts read from source; none when a part it reads is damaged.
    std::optional<FirstScreen> firstScreen(std::size_t first, std::unique_ptr<TextSource> source) const;

private:
    KeptIndex() = default;
    struct Place {
        std::uint64_t offset;
        std::uint64_t size;
    };
    // The bytes of a section, each block checked; none when damaged.
    // Bytes of the index with every block they touch checked: `at` is where they begin in block.
    struct Range {
        MemoryBlock block;
        std::size_t at = 0;
        std::uint64_t size = 0;
        const char* data() const { return block.data() + at; }
    };
    std::optional<Range> readRange(std::uint64_t offset, std::uint64_t size) const;
    std::optional<Range> section(std::size_t which) const {
        return readRange(sections[which].offset, sections[which].size);
    }
    // The groups in their order, each checked against the lines and the count; none when damaged.
    std::optional<std::vector<Group>> groups() const;

    std::unique_ptr<IndexBytes> bytes;
    std::vector<Place> sections;
    std::vector<std::uint64_t> checksums;
    std::uint64_t catalogueSize = 0;
    int fileVersion = 0;
    std::int32_t recordCount = 0;
};

} // namespace zv
