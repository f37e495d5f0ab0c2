#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// Builds small PE32 files whose resource section carries ZVDATA entries, including the odd
// shapes a menu reader must cope with. Nothing here is ever run; the files are only read.
//
//   using namespace zv::menuwriter;
//   QByteArray exe = BuildMenuExe({TitleDataType({
//       MenuEntryNode("ZV035G", ZlibCompress(PayloadFromLines({"NAME:Pinball", "DESC:", "Fun", "<END>"}))),
//   })});
namespace zv::menuwriter {

// Language of the entries MenuEntryNode makes (U.S. English).
constexpr std::uint32_t kDefaultLanguage = 1033;

// One entry of a resource directory: named (name set) or numbered (id), pointing either to a
// subdirectory (children) or to a data entry (data set).
struct ResourceNode {
    std::optional<QString> name;
    std::uint32_t id = 0;
    std::vector<ResourceNode> children;
    std::optional<QByteArray> data;
    // Written into this directory's table instead of the true count of named entries.
    std::optional<std::uint16_t> claimedNamedEntries;
    // Written into the data entry instead of the true size of `data` (data past the file's end).
    std::optional<std::uint32_t> claimedSize;

    static ResourceNode Directory(const QString& name, std::vector<ResourceNode> children);
    static ResourceNode Directory(std::uint32_t id, std::vector<ResourceNode> children);
    static ResourceNode Data(const QString& name, const QByteArray& bytes);
    static ResourceNode Data(std::uint32_t id, const QByteArray& bytes);
};

// The usual shape of a title entry: name -> language directory -> data entry.
ResourceNode MenuEntryNode(const QString& name, const QByteArray& stored,
                           std::uint32_t language = kDefaultLanguage);
// The root's type entry "ZVDATA" (or another name) over the given name-level entries.
ResourceNode TitleDataType(std::vector<ResourceNode> entries,
                           const QString& typeName = QStringLiteral("ZVDATA"));

// A further section around ".rsrc"; its raw bytes are placed in the file by the writer.
struct ExtraSection {
    QByteArray name; // up to 8 bytes, zero-padded
    std::uint32_t virtualAddress = 0;
    QByteArray raw; // SizeOfRawData is raw's size unless sizeOfRawData is set
    std::optional<std::uint32_t> sizeOfRawData;
};

struct PeLayout {
    std::uint32_t lfanew = 0x80;
    // Written into the file header; the fields the reader uses stay where a PE32 header has them.
    std::uint16_t sizeOfOptionalHeader = 224;
    std::uint16_t optionalHeaderMagic = 0x10b;
    // Where the section table really starts, counted from e_lfanew (a PE32+ image: 264).
    std::uint32_t sectionTableOffset = 248;
    std::optional<std::uint16_t> claimedSections;
    std::uint32_t numberOfRvaAndSizes = 16;
    // The resource section's 8-byte name field.
    QByteArray resourceSectionName = QByteArrayLiteral(".rsrc");
    std::uint32_t resourceVirtualAddress = 0x3000;
    std::vector<ExtraSection> sectionsBefore;
    std::vector<ExtraSection> sectionsAfter;
    // Put the data bytes after the section's SizeOfRawData, so that their RVAs lie outside it.
    bool dataOutsideSection = false;
    // The resource table's RVA in data directory 2; by default the section's start.
    std::optional<std::uint32_t> resourceTableRva;
    // Equal names written once, and leaves with equal data (and claimed size) sharing one data
    // entry and one copy of the bytes: many entries over one string or one payload.
    bool shareEqualNames = false;
    bool shareEqualData = false;
};

// The whole file. `types` are the entries of the resource root.
QByteArray BuildMenuExe(const std::vector<ResourceNode>& types, const PeLayout& layout = {});

// Menu data lines, each as a 16-bit little-endian length and the bytes.
QByteArray PayloadFromLines(const QList<QByteArray>& lines);
// A zlib stream of `plain`; windowBits below 15 give a header byte other than 0x78.
QByteArray ZlibCompress(const QByteArray& plain, int windowBits = 15);

} // namespace zv::menuwriter
