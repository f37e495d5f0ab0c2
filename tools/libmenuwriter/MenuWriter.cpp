/*
 * Builds a PE32 file in memory around a tree of resource nodes, and prepares the payload bytes
 * that its leaves hold. BuildMenuExe hangs the type entries under a root, gets the resource
 * section from buildResources, then writes the headers and appends the sections in table order.
 * buildResources first assigns every offset and only then writes bytes, so both passes have to
 * visit children in the same order. PayloadFromLines and ZlibCompress stand apart: a caller runs
 * them first and passes their result in as leaf data.
 */
#include "MenuWriter.h"

#include <QHash>
#include <algorithm>
#include <deque>
#include <stdexcept>
#include <zlib.h>

namespace zv::menuwriter {

namespace {

constexpr std::uint32_t kFileAlignment = 0x200;
constexpr std::uint32_t kSectionAlignment = 0x1000;
constexpr std::uint32_t kImageBase = 0x400000;
constexpr std::uint32_t kSectionHeaderSize = 40;
// Set in an entry's first field, it marks a name offset instead of an id; set in the second, a
// subdirectory instead of a data entry.
constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::uint16_t kMachineI386 = 0x14c;
constexpr std::uint16_t kExecutableImage = 0x0102;
constexpr std::uint32_t kResourceSectionFlags = 0x40000040; // initialised data, readable

// Overwrites two bytes, low byte first; callers size the buffer beforehand.
void put16(QByteArray& bytes, qsizetype at, std::uint16_t value) {
    bytes[at] = char(value & 0xff);
    bytes[at + 1] = char(value >> 8);
}

void put32(QByteArray& bytes, qsizetype at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

// Rounds up to a multiple of alignment; a value already on the boundary stays. With 0x200, 0x200
// gives 0x200 and 0x201 gives 0x400.
std::uint32_t alignUp(std::uint32_t value, std::uint32_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

// Named entries first, as the format orders them; each group keeps the caller's order.
std::vector<const ResourceNode*> orderedChildren(const ResourceNode& directory) {
    // The pointers lead into directory.children, and buildResources uses them as hash keys, so the
    // tree must not move or change during a build.
    std::vector<const ResourceNode*> children;
    for (const auto& child : directory.children)
        children.push_back(&child);
    std::stable_partition(children.begin(), children.end(),
                          [](const ResourceNode* n) { return n->name.has_value(); });
    return children;
}

// The resource section: directory tables breadth-first, then name strings, data entries, data.
struct ResourceSection {
    QByteArray bytes;
    // Offset of the first payload byte, behind the tables, strings and data entries.
    std::uint32_t dataStart = 0;
};

// What makes two leaves share one data entry when the layout asks for it.
QByteArray dataKey(const ResourceNode& leaf) {
    // The claimed size is stored in the data entry, so leaves that differ in it cannot share one.
    // The endings keep both kinds apart: "AB" claiming 5 bytes gives "AB/5", without a claim
    // "AB.".
    return leaf.claimedSize ? *leaf.data + '/' + QByteArray::number(*leaf.claimedSize) : *leaf.data + '.';
}

// Offsets here count from the section's start; sectionRva is needed only for the data RVAs. For
// one type "ZVDATA" with one entry "ZV035G" and one language, three tables of 24 bytes end at 72,
// two strings of 14 bytes end at 100, and one data entry of 16 bytes puts dataStart at 116.
ResourceSection buildResources(const ResourceNode& root, std::uint32_t sectionRva, const PeLayout& layout) {
    std::vector<const ResourceNode*> directories;
    QHash<const ResourceNode*, std::uint32_t> directoryAt, stringAt, dataEntryAt;
    std::uint32_t cursor = 0;
    std::deque<const ResourceNode*> queue{&root};
    while (!queue.empty()) {
        const ResourceNode* directory = queue.front();
        queue.pop_front();
        directories.push_back(directory);
        directoryAt.insert(directory, cursor);
        // A table is a 16-byte header and 8 bytes per child, whether the child is a leaf or a
        // directory.
        cursor += 16 + 8 * std::uint32_t(directory->children.size());
        for (const ResourceNode* child : orderedChildren(*directory))
            if (!child->data)
                queue.push_back(child);
    }
    // Each string and each data entry is written once, at its first place.
    std::vector<std::pair<std::uint32_t, const QString*>> strings;
    QHash<QString, std::uint32_t> stringOf;
    std::vector<const ResourceNode*> leaves;
    for (const ResourceNode* directory : directories)
        for (const ResourceNode* child : orderedChildren(*directory)) {
            if (child->name) {
                const auto placed = stringOf.constFind(*child->name);
                // Without shareEqualNames the lookup result is ignored, and each named child gets
                // a string of its own.
                if (layout.shareEqualNames && placed != stringOf.constEnd()) {
                    stringAt.insert(child, *placed);
                } else {
                    stringAt.insert(child, cursor);
                    stringOf.insert(*child->name, cursor);
                    strings.emplace_back(cursor, &*child->name);
                    // A 16-bit length and the UTF-16 units, with no terminator.
                    cursor += 2 + 2 * std::uint32_t(child->name->size());
                }
            }
            if (child->data)
                leaves.push_back(child);
        }
    // Strings have even lengths and may end between 4-byte boundaries, where the data entries must
    // not start.
    cursor = alignUp(cursor, 4);
    std::vector<std::pair<std::uint32_t, const ResourceNode*>> dataEntries;
    QHash<QByteArray, std::uint32_t> dataEntryOf;
    for (const ResourceNode* leaf : leaves) {
        const auto placed = dataEntryOf.constFind(dataKey(*leaf));
        if (layout.shareEqualData && placed != dataEntryOf.constEnd()) {
            dataEntryAt.insert(leaf, *placed);
            continue;
        }
        dataEntryAt.insert(leaf, cursor);
        dataEntryOf.insert(dataKey(*leaf), cursor);
        dataEntries.emplace_back(cursor, leaf);
        cursor += 16;
    }
    ResourceSection section;
    section.dataStart = cursor;
    // Runs parallel to dataEntries: item i is the offset of the bytes of entry i. A leaf that
    // shares an entry has no item here.
    std::vector<std::uint32_t> dataAt;
    for (const auto& [entry, leaf] : dataEntries) {
        dataAt.push_back(cursor);
        // The true size counts, not claimedSize, so a false claim moves nothing.
        cursor = alignUp(cursor + std::uint32_t(leaf->data->size()), 4);
    }

    QByteArray& out = section.bytes;
    // Zero-filled to the final length, so fields not written below, such as time stamps and code
    // pages, stay zero.
    out = QByteArray(qsizetype(cursor), '\0');
    for (const ResourceNode* directory : directories) {
        const std::uint32_t at = directoryAt.value(directory);
        const auto children = orderedChildren(*directory);
        const auto named = std::uint16_t(std::count_if(
            children.begin(), children.end(), [](const ResourceNode* n) { return n->name.has_value(); }));
        // A claimed count replaces this field only; the id count and the entries below still
        // follow the real children.
        put16(out, at + 12, directory->claimedNamedEntries.value_or(named));
        put16(out, at + 14, std::uint16_t(children.size() - named));
        for (std::size_t i = 0; i < children.size(); ++i) {
            const ResourceNode* child = children[i];
            const std::uint32_t entry = at + 16 + 8 * std::uint32_t(i);
            put32(out, entry, child->name ? (kHighBit | stringAt.value(child)) : child->id);
            put32(out, entry + 4,
                  child->data ? dataEntryAt.value(child) : (kHighBit | directoryAt.value(child)));
        }
    }
    for (const auto& [at, name] : strings) {
        put16(out, at, std::uint16_t(name->size()));
        for (qsizetype i = 0; i < name->size(); ++i)
            put16(out, at + 2 + 2 * std::uint32_t(i), name->at(i).unicode());
    }
    for (std::size_t i = 0; i < dataEntries.size(); ++i) {
        const auto& [entry, leaf] = dataEntries[i];
        // The one field that holds an RVA: a section at 0x3000 with data at offset 116 gives
        // 0x3074.
        put32(out, entry, sectionRva + dataAt[i]);
        put32(out, entry + 4, leaf->claimedSize.value_or(std::uint32_t(leaf->data->size())));
        std::copy(leaf->data->begin(), leaf->data->end(), out.begin() + dataAt[i]);
    }
    return section;
}

// sizeOfRawData is kept beside raw because the header may state a size other than that of the
// bytes written.
struct PlacedSection {
    QByteArray name;
    std::uint32_t virtualAddress;
    std::uint32_t sizeOfRawData;
    QByteArray raw;
    std::uint32_t flags;
};

} // namespace

// Leaves data unset, which is how buildResources tells a directory from a leaf; with no children
// it still gets an empty table.
ResourceNode ResourceNode::Directory(const QString& name, std::vector<ResourceNode> children) {
    ResourceNode node;
    node.name = name;
    node.children = std::move(children);
    return node;
}

ResourceNode ResourceNode::Directory(std::uint32_t id, std::vector<ResourceNode> children) {
    ResourceNode node;
    node.id = id;
    node.children = std::move(children);
    return node;
}

// Sets data even when bytes is empty, so the node stays a leaf.
ResourceNode ResourceNode::Data(const QString& name, const QByteArray& bytes) {
    ResourceNode node;
    node.name = name;
    node.data = bytes;
    return node;
}

ResourceNode ResourceNode::Data(std::uint32_t id, const QByteArray& bytes) {
    ResourceNode node;
    node.id = id;
    node.data = bytes;
    return node;
}

ResourceNode MenuEntryNode(const QString& name, const QByteArray& stored, std::uint32_t language) {
    return ResourceNode::Directory(name, {ResourceNode::Data(language, stored)});
}

ResourceNode TitleDataType(std::vector<ResourceNode> entries, const QString& typeName) {
    return ResourceNode::Directory(typeName, std::move(entries));
}

QByteArray BuildMenuExe(const std::vector<ResourceNode>& types, const PeLayout& layout) {
    ResourceNode root;
    root.children = types;
    const ResourceSection resources = buildResources(root, layout.resourceVirtualAddress, layout);

    std::vector<PlacedSection> sections;
    for (const auto& extra : layout.sectionsBefore)
        sections.push_back({extra.name, extra.virtualAddress,
                            extra.sizeOfRawData.value_or(std::uint32_t(extra.raw.size())), extra.raw,
                            0x40000040});
    // Only the stated SizeOfRawData shrinks; the payload bytes are still appended to the file and
    // counted in VirtualSize.
    const std::uint32_t rsrcRawSize =
        layout.dataOutsideSection ? resources.dataStart : std::uint32_t(resources.bytes.size());
    sections.push_back({layout.resourceSectionName, layout.resourceVirtualAddress, rsrcRawSize,
                        resources.bytes, kResourceSectionFlags});
    for (const auto& extra : layout.sectionsAfter)
        sections.push_back({extra.name, extra.virtualAddress,
                            extra.sizeOfRawData.value_or(std::uint32_t(extra.raw.size())), extra.raw,
                            0x40000040});

    const std::uint32_t h = layout.lfanew;
    // With the defaults and one section the table starts at 128 + 248 = 376 and ends at 416, so
    // the headers take 512 bytes.
    const std::uint32_t table = h + layout.sectionTableOffset;
    const std::uint32_t headersSize =
        alignUp(table + kSectionHeaderSize * std::uint32_t(sections.size()), kFileAlignment);
    QByteArray file(qsizetype(headersSize), '\0');
    file[0] = 'M';
    file[1] = 'Z';
    put32(file, 0x3C, h);
    // The explicit length keeps the two zero bytes, at which a plain C string would end.
    file.replace(h, 4, QByteArray("PE\0\0", 4));
    put16(file, h + 4, kMachineI386);
    // A claimed count changes this field only; the table still gets a header for each real
    // section.
    put16(file, h + 6, layout.claimedSections.value_or(std::uint16_t(sections.size())));
    put16(file, h + 20, layout.sizeOfOptionalHeader);
    put16(file, h + 22, kExecutableImage);
    // Behind the 4-byte signature and the 20-byte file header.
    const std::uint32_t optional = h + 24;
    put16(file, optional, layout.optionalHeaderMagic);
    put32(file, optional + 28, kImageBase);
    put32(file, optional + 32, kSectionAlignment);
    put32(file, optional + 36, kFileAlignment);
    put16(file, optional + 40, 4); // operating system version 4.0
    put16(file, optional + 48, 4); // subsystem version 4.0
    put32(file, optional + 60, headersSize);
    put16(file, optional + 68, 2); // Windows GUI
    put32(file, optional + 92, layout.numberOfRvaAndSizes);
    // The data directories start at 96 in a PE32 optional header, 8 bytes each; number 2 is the
    // resource table. These offsets hold whatever optionalHeaderMagic says.
    put32(file, optional + 96 + 8 * 2, layout.resourceTableRva.value_or(layout.resourceVirtualAddress));
    put32(file, optional + 96 + 8 * 2 + 4, std::uint32_t(resources.bytes.size()));

    std::uint32_t imageEnd = kSectionAlignment;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const PlacedSection& section = sections[s];
        const std::uint32_t header = table + kSectionHeaderSize * std::uint32_t(s);
        // Taken before the append below. The headers and each section are padded to
        // kFileAlignment, so the file's end is always an aligned place for the next section.
        const auto pointer = std::uint32_t(file.size());
        QByteArray name = section.name.left(8);
        // Exactly 8 bytes must replace 8, or everything behind the name would shift.
        name.resize(8, '\0');
        file.replace(header, 8, name);
        put32(file, header + 8, std::uint32_t(section.raw.size())); // VirtualSize
        put32(file, header + 12, section.virtualAddress);
        put32(file, header + 16, section.sizeOfRawData);
        put32(file, header + 20, pointer);
        put32(file, header + 36, section.flags);
        QByteArray raw = section.raw;
        raw.resize(alignUp(std::uint32_t(raw.size()), kFileAlignment), '\0');
        file.append(raw);
        // The maximum over the sections, so they need not be in address order. A section at 0x3000
        // with 0x1234 bytes ends the image at 0x5000.
        imageEnd = std::max(
            imageEnd, alignUp(section.virtualAddress + std::uint32_t(section.raw.size()), kSectionAlignment));
    }
    // SizeOfImage has to wait until the loop has seen every section.
    put32(file, optional + 56, imageEnd);
    return file;
}

// An empty line is kept as two zero bytes; "DESC:" becomes 05 00 and its five bytes. A line over
// the limit throws, so no partial payload is returned.
QByteArray PayloadFromLines(const QList<QByteArray>& lines) {
    QByteArray payload;
    for (const QByteArray& line : lines) {
        if (line.size() > 0x7fff)
            throw std::invalid_argument("a menu data line holds at most 32767 bytes");
        const auto length = std::uint16_t(line.size());
        payload.append(char(length & 0xff));
        payload.append(char(length >> 8));
        payload.append(line);
    }
    return payload;
}

QByteArray ZlibCompress(const QByteArray& plain, int windowBits) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // deflateBound needs the initialised stream. Its worst-case size leaves room for a single
    // deflate call to finish, which is why a result other than Z_STREAM_END counts as failure.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(plain.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    // Comes before the check so that the stream's memory is freed on failure too; total_out can
    // still be read afterwards.
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    out.resize(qsizetype(stream.total_out));
    return out;
}

} // namespace zv::menuwriter
