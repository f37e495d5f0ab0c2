/*
 * Builds menu executables in memory, with their resource tree and any odd header fields, walks
 * them and compares the outcome with an expected line of text. That line starts with ok, or with
 * no .rsrc when the section is not found; behind it come error messages in brackets and a
 * name:kind:size item for each entry handed on, in the order met. Kinds are plain, zlib, failed
 * and outside, and the size at zlib is the one after inflating. Some helpers patch single fields
 * of a finished file. The last tests open files from disk and check the failures and how long the
 * bytes last.
 */
#include "HostileMenus.h"
#include "MenuTestSupport.h"

#include "menuimport/MappedFile.h"
#include "platform/Errors.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace menutest;

// The sizes 37 and 36 let a summary tell which of the two payloads was read.
const QByteArray kPlain = titlesPayload({"Alpha"}); // 37 bytes
// Needs kPlain and so has to stay below it: objects at namespace scope are initialised in the
// order of their definitions in the file.
const QByteArray kPacked = ZlibCompress(kPlain);
const QByteArray kOther = titlesPayload({"Beta"}); // 36 bytes

QByteArray menuExe(std::vector<ResourceNode> entries, const PeLayout& layout = {}) {
    return BuildMenuExe({TitleDataType(std::move(entries))}, layout);
}

// The language level holds a directory in place of a data entry, with the payload one level
// further down, where the walk does not go.
ResourceNode languageSubdirectory(const QString& name) {
    return ResourceNode::Directory(
        name, {ResourceNode::Directory(kDefaultLanguage, {ResourceNode::Data(1, kPlain)})});
}

// Rewrites the Size of the data entry whose size is oldSize (followed by zero code page and reserved words).
QByteArray withDataSize(QByteArray file, std::uint32_t oldSize, std::uint32_t newSize) {
    // The twelve bytes are size, code page and reserved word, four each. Just the low byte of the
    // size is filled in, so oldSize must be below 256 and occur in the file; of two equal sizes
    // the first in the file is changed. 37 gives 25 00 00 00 and eight zeros.
    QByteArray pattern(12, '\0');
    pattern[0] = char(oldSize);
    const qsizetype at = file.indexOf(pattern);
    for (int i = 0; i < 4; ++i)
        file[at + i] = char(newSize >> (8 * i));
    return file;
}

// e_lfanew, the file offset of the PE header, is a little-endian 32-bit field at 0x3C of the DOS
// header.
QByteArray withLfanew(QByteArray file, std::uint32_t lfanew) {
    for (int i = 0; i < 4; ++i)
        file[0x3C + i] = char(lfanew >> (8 * i));
    return file;
}

// Lets a table row state only the fields in which it differs from the default layout.
PeLayout layoutWith(const std::function<void(PeLayout&)>& change) {
    PeLayout layout;
    change(layout);
    return layout;
}

struct WalkCase {
    const char* label;
    QByteArray file;
    std::string expected;
};

const std::string kNoRsrc = "no .rsrc [Error: Unable to retrieve resource section header]";
// Begins with a blank because it is appended straight to the ok.
const std::string kLanguageMessage = " [Error: Directory entry after language id not supported.]";

TEST(MenuWalk, FollowsTheTitleDataLayoutAndItsOddRules) {
    // A window of 10 bits makes the first byte of the stream 0x28 instead of 0x78, by which the
    // reader knows zlib data. So this stream is handed on as it is, at its packed size.
    const QByteArray smallWindow = ZlibCompress(kPlain, 10);
    QByteArray exactLimit = PayloadFromLines({QByteArray(31998, 'a'), QByteArray(31998, 'b')});
    // Type names compare exactly: zvdata is not found, and that gives a bare ok, not an error.
    // Entries with a number in place of a name are passed by, and of several languages the first
    // counts. The payload of 120 letters starts with its length, 78 00, and so is taken for zlib
    // and fails.
    const WalkCase rows[] = {
        {"entries in directory order, zlib and plain",
         menuExe({MenuEntryNode("ZV001G", kPacked), MenuEntryNode("ZV001A", kPlain)}),
         "ok ZV001G:zlib:37 ZV001A:plain:37"},
        {"type name in other letter case",
         BuildMenuExe({TitleDataType({MenuEntryNode("ZV001A", kPlain)}, "zvdata")}), "ok"},
        {"numbered type", BuildMenuExe({ResourceNode::Directory(10, {MenuEntryNode("ZV001A", kPlain)})}),
         "ok"},
        {"the last ZVDATA type counts",
         BuildMenuExe({TitleDataType({MenuEntryNode("ZV001A", kPlain)}),
                       TitleDataType({MenuEntryNode("ZV002A", kOther)})}),
         "ok ZV002A:plain:36"},
        {"numbered name-level entries only",
         menuExe({ResourceNode::Directory(7, {ResourceNode::Data(kDefaultLanguage, kPlain)})}), "ok"},
        {"numbered name-level entry beside a named one",
         menuExe({MenuEntryNode("ZV001A", kPlain),
                  ResourceNode::Directory(7, {ResourceNode::Data(1033, kOther)})}),
         "ok ZV001A:plain:37"},
        {"first of several languages",
         menuExe({ResourceNode::Directory("ZV001A", {ResourceNode::Data(1031, kPacked),
                                                     ResourceNode::Data(1033, PayloadFromLines({"x"}))})}),
         "ok ZV001A:zlib:37"},
        {"data entry straight under the name",
         menuExe({ResourceNode::Data("ZV001A", kPlain), MenuEntryNode("ZV002A", kOther)}),
         "ok ZV002A:plain:36"},
        {"subdirectory at the language level",
         menuExe({languageSubdirectory("ZV001A"), MenuEntryNode("ZV002A", kOther)}),
         "ok" + kLanguageMessage + " ZV002A:plain:36"},
        {"ZVINFO holds no titles",
         menuExe({MenuEntryNode("ZVINFO", kPlain), MenuEntryNode("ZV001A", kPlain)}), "ok ZV001A:plain:37"},
        {"ZVINFO with a language subdirectory still tells", menuExe({languageSubdirectory("ZVINFO")}),
         "ok" + kLanguageMessage},
        {"plain payload whose first byte is 0x78",
         menuExe({MenuEntryNode("ZV001A", PayloadFromLines({QByteArray(120, 'x')}))}),
         "ok [Error: Unable to decompress resource ZV001A] ZV001A:failed"},
        {"data of size 0", menuExe({MenuEntryNode("ZV001A", {})}), "ok ZV001A:plain:0"},
        {"zlib stream with a smaller window is plain", menuExe({MenuEntryNode("ZV001A", smallWindow)}),
         "ok ZV001A:plain:" + std::to_string(smallWindow.size())},
        {"zlib stream of exactly 64000 bytes", menuExe({MenuEntryNode("ZV001A", ZlibCompress(exactLimit))}),
         "ok ZV001A:zlib:64000"},
        {"zlib stream of more than 64000 bytes",
         menuExe({MenuEntryNode("ZV001A", ZlibCompress(exactLimit + "c")), MenuEntryNode("ZV002A", kOther)}),
         "ok [Error: Unable to decompress resource ZV001A] ZV001A:failed ZV002A:plain:36"},
        {"damaged zlib stream", menuExe({MenuEntryNode("ZV001A", kPacked.left(kPacked.size() - 4))}),
         "ok [Error: Unable to decompress resource ZV001A] ZV001A:failed"},
        {"data RVA outside .rsrc uses the .rsrc delta",
         menuExe({MenuEntryNode("ZV001A", kPlain)},
                 layoutWith([](PeLayout& l) { l.dataOutsideSection = true; })),
         "ok ZV001A:plain:37"},
        {"optional header size 240 with the table at 248",
         menuExe({MenuEntryNode("ZV001A", kPlain)},
                 layoutWith([](PeLayout& l) { l.sizeOfOptionalHeader = 240; })),
         "ok ZV001A:plain:37"},
        {"PE32+ image with its table after a 240-byte optional header",
         menuExe({MenuEntryNode("ZV001A", kPlain)}, layoutWith([](PeLayout& l) {
                     // A 64-bit image: 4 bytes of signature, 20 of file header and 240 of optional
                     // header put the section table at 264. The walk looks for it at 248, the
                     // place behind an optional header of 224 bytes, whatever size the header
                     // states, so it finds no .rsrc here.
                     l.sizeOfOptionalHeader = 240;
                     l.optionalHeaderMagic = 0x20b;
                     l.sectionTableOffset = 264;
                 })),
         kNoRsrc},
        {".rsrc followed by other bytes in the name",
         menuExe({MenuEntryNode("ZV001A", kPlain)},
                 layoutWith([](PeLayout& l) { l.resourceSectionName = QByteArrayLiteral(".rsrcXY"); })),
         kNoRsrc},
        {".rsrc, a zero byte and other bytes",
         menuExe({MenuEntryNode("ZV001A", kPlain)},
                 layoutWith([](PeLayout& l) { l.resourceSectionName = QByteArray(".rsrc\0XY", 8); })),
         "ok ZV001A:plain:37"},
        {"sections in odd order",
         menuExe({MenuEntryNode("ZV001A", kPlain)}, layoutWith([](PeLayout& l) {
                     // The section at 0x6000 stands before the one at 0x1000 in the table, so the
                     // search for an address cannot rely on ascending order.
                     l.sectionsBefore.push_back({".data", 0x6000, QByteArray(64, 'd'), {}});
                     l.sectionsAfter.push_back({".text", 0x1000, QByteArray(64, 't'), {}});
                 })),
         "ok ZV001A:plain:37"},
        {"resource root in no section",
         menuExe({MenuEntryNode("ZV001A", kPlain)},
                 layoutWith([](PeLayout& l) { l.resourceTableRva = 0x9000; })),
         "ok"},
        {"fewer than three data directories",
         menuExe({MenuEntryNode("ZV001A", kPlain)},
                 layoutWith([](PeLayout& l) { l.numberOfRvaAndSizes = 2; })),
         "ok"},
        {"section table past the end of the file",
         menuExe({MenuEntryNode("ZV001A", kPlain)}, layoutWith([](PeLayout& l) { l.claimedSections = 200; })),
         kNoRsrc},
        {"e_lfanew past the end of the file",
         withLfanew(menuExe({MenuEntryNode("ZV001A", kPlain)}), 0xFFFFFFF0), kNoRsrc},
        {"data size past the end of the file",
         withDataSize(menuExe({MenuEntryNode("ZV001A", kPlain), MenuEntryNode("ZV002A", kOther)}), 37,
                      0x7FFFFFFF),
         "ok ZV001A:outside ZV002A:plain:36"},
        {"empty file", QByteArray(), kNoRsrc},
    };
    for (const auto& row : rows)
        EXPECT_EQ(walkSummary(row.file), row.expected) << row.label;
}

TEST(MenuWalk, DataReadForAnEarlierEntryIsNotReadAgain) {
    // Stores equal payloads once, so that two data entries point at the same bytes.
    PeLayout sharing;
    sharing.shareEqualData = true;
    const std::string shared =
        " [Error: Resource ZV001G shares its data with an earlier entry] ZV001G:failed";
    // What counts is whether ranges overlap, not whether they are equal. Size 41 takes ZV001A past
    // its own 37 bytes into the data of ZV001G, so the later entry is refused. An empty range
    // overlaps nothing, and an entry outside the file does not keep the good one after it from
    // being read.
    const WalkCase rows[] = {
        {"one payload under two entries",
         menuExe({MenuEntryNode("ZV001A", kPacked), MenuEntryNode("ZV001G", kPacked)}, sharing),
         "ok ZV001A:zlib:37" + shared},
        {"a range that runs into the next entry's data",
         withDataSize(menuExe({MenuEntryNode("ZV001A", kPlain), MenuEntryNode("ZV001G", kOther)}), 37, 41),
         "ok ZV001A:plain:41" + shared},
        {"empty data at one place reads nothing",
         menuExe({MenuEntryNode("ZV001A", {}), MenuEntryNode("ZV001G", {})}, sharing),
         "ok ZV001A:plain:0 ZV001G:plain:0"},
        {"data beside each other",
         menuExe({MenuEntryNode("ZV001A", kPlain), MenuEntryNode("ZV001G", kOther)}),
         "ok ZV001A:plain:37 ZV001G:plain:36"},
        {"data outside the file, then good data", DataOutsideMenu(),
         "ok ZV001G:outside ZV001A:plain:14 ZV002V:outside"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(walkSummary(row.file), row.expected) << row.label;
}

TEST(MenuWalk, LongNamesAreReadOnlyAsFarAsTheyMatter) {
    // Type names of 65535 characters before the title data, which itself has a long entry name.
    const QString longName(65535, u'Z');
    // 65535 is the most a 16-bit name length can state; 200 such names would be 13107000
    // characters to go through if each were read in full.
    std::vector<ResourceNode> types(200, ResourceNode::Data(longName, {}));
    types.push_back(
        TitleDataType({MenuEntryNode(QStringLiteral("ZV001A").leftJustified(65535, u'x'), kPlain)}));
    PeLayout sharing;
    // Equal names are stored once, which keeps the file small.
    sharing.shareEqualNames = true;
    const QByteArray file = BuildMenuExe(types, sharing);
    // The first kEntryNameKept characters: enough to decode and to show shortened.
    EXPECT_EQ(walkSummary(file), "ok ZV001A" + std::string(zv::kEntryNameKept - 6, 'x') + ":plain:37");
    // 6 + 58 makes 64 characters: a longer name is cut there and gets three dots, while one of
    // exactly 64 is shown whole.
    EXPECT_EQ(zv::ShownEntryName("ZV001A" + std::string(zv::kEntryNameKept - 6, 'x')).toStdString(),
              "ZV001A" + std::string(58, 'x') + "...");
    EXPECT_EQ(zv::ShownEntryName(std::string(64, 'n')).toStdString(), std::string(64, 'n'));
}

TEST(MenuWalk, AHugeEntryCountEndsAtTheEndOfTheFile) {
    ResourceNode type = TitleDataType({MenuEntryNode("ZV001A", kPlain)});
    type.claimedNamedEntries = 65535;
    QByteArray file = BuildMenuExe({type});
    // The made-up entries after the real one are read from whatever follows, up to the end.
    const std::string summary = walkSummary(file);
    // rfind at position 0 tests for a prefix. What the walk makes of the bytes behind the real
    // entry is left open, so just the start of the summary is fixed; beyond that the walk has to
    // come to an end.
    EXPECT_EQ(summary.rfind("ok ZV001A:plain:37", 0), 0u) << summary;
}

// Points the OffsetToData of entry `index` of the directory at `directory` (file offset) to `target`.
QByteArray withEntryOffset(QByteArray file, std::uint64_t directory, int index, std::uint32_t target) {
    // A directory has a 16-byte header and then entries of 8 bytes whose second half is the
    // offset, so for index 0 the field is at 16 + 4 = 20.
    const qsizetype at = qsizetype(directory) + 16 + 8 * index + 4;
    for (int i = 0; i < 4; ++i)
        file[at + i] = char(target >> (8 * i));
    return file;
}

TEST(MenuWalk, OffsetsThatLeadBackToTheRootEndAfterThreeLevels) {
    // The top bit marks a subdirectory and the other 31 bits are its offset from the resource
    // root, so this value points at the root itself.
    constexpr std::uint32_t kRootSubdirectory = 0x80000000u;
    const QByteArray good = menuExe({MenuEntryNode("ZV001A", kPlain)});
    // Data directory 2 is the resource table; the result serves as the file offset of the resource
    // root.
    const auto root = zv::DirectoryEntryToData(
        zv::ByteView(reinterpret_cast<const std::uint8_t*>(good.constData()), std::uint64_t(good.size())), 2);
    ASSERT_TRUE(root);
    // The type's subdirectory is the root itself: its one entry, ZVDATA, becomes a name whose
    // language level is the root again, whose first entry is a subdirectory.
    EXPECT_EQ(walkSummary(withEntryOffset(good, *root, 0, kRootSubdirectory)), "ok" + kLanguageMessage);
}

TEST(MenuWalk, EveryTruncationOfAGoodFileIsReadSafely) {
    const QList<QByteArray> files = {
        menuExe({MenuEntryNode("ZV001G", kPacked), MenuEntryNode("ZV001A", kPlain),
                 languageSubdirectory("ZV002A")}),
        readFile(ZV_FIXTURES_DIR "/menu/toolchain/menu-toolchain.exe"),
    };
    for (const QByteArray& file : files) {
        // An empty array would give the inner loop nothing to do and let the test pass unchecked.
        ASSERT_FALSE(file.isEmpty());
        for (qsizetype length = 0; length < file.size(); ++length) {
            // From 0x80 + 248 = 376 bytes on, the summary varies with the cut, and the test only
            // needs the walk to return.
            const std::string summary = walkSummary(file.left(length));
            // Both files have e_lfanew 0x80: cut before the section table, they have no .rsrc.
            if (length < 0x80 + 248) {
                EXPECT_EQ(summary, kNoRsrc) << length;
            }
        }
    }
}

TEST(MenuWalk, ReadsToolchainBuiltFiles) {
    const WalkCase rows[] = {
        {"windres menu with a version resource and ZVINFO",
         readFile(ZV_FIXTURES_DIR "/menu/toolchain/menu-toolchain.exe"),
         "ok ZV035A:plain:75 ZV035G:zlib:192"},
        {"windres menu with two languages of one entry",
         readFile(ZV_FIXTURES_DIR "/menu/toolchain/menu-two-languages.exe"), "ok ZV040V:zlib:192"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(walkSummary(row.file), row.expected) << row.label;
}

TEST(MenuWalk, StopsWithAnErrorFromTheStep) {
    const QByteArray file = menuExe({MenuEntryNode("ZV001A", kPlain), MenuEntryNode("ZV002A", kPlain)});
    const zv::ByteView view(reinterpret_cast<const std::uint8_t*>(file.constData()),
                            std::uint64_t(file.size()));
    zv::MenuReader reader(view, {});
    std::vector<std::string> seen;
    // An exception thrown by the step passes through the walk to the caller with its type kept,
    // and the second entry is not visited.
    EXPECT_THROW(reader.VisitMenuEntries([&](const zv::MenuEntry& entry) {
        seen.push_back(entry.name);
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(seen, std::vector<std::string>{"ZV001A"});
}

TEST(MappedFile, OpeningFailuresCarryTheirMessageAndCaption) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(writeFile(dir.filePath("empty.exe"), {}));
    // Sparse: one byte over the limit costs no disk.
    QFile large(dir.filePath("large.exe"));
    // Just one byte past the limit, so the row fixes the limit itself as the largest size not
    // refused for this reason.
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(qint64(zv::kMenuFileLimit) + 1));
    large.close();
    struct Row {
        const char* label;
        QString path;
        const char* text;
        const char* caption;
    } rows[] = {
        {"missing file", dir.filePath("missing.exe"), "Unable to open file", "File Error"},
        {"directory", dir.path(), "Unable to open file", "File Error"},
        {"zero bytes", dir.filePath("empty.exe"), "Unable to create memory mapping", "Map Error"},
        {"over the limit", dir.filePath("large.exe"), "File too large (more than 256 MiB)", "File Error"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // Caught by hand because EXPECT_THROW gives no access to the text and caption of the
        // exception.
        try {
            zv::MappedFile::Open(row.path);
            ADD_FAILURE() << "opened";
        } catch (const zv::ReaderError& failure) {
            EXPECT_EQ(failure.text(), row.text);
            EXPECT_EQ(failure.caption(), row.caption);
        }
    }
}

TEST(MappedFile, ShowsTheWholeFile) {
    QTemporaryDir dir;
    const QByteArray bytes = menuExe({MenuEntryNode("ZV001A", kPlain)});
    ASSERT_TRUE(writeFile(dir.filePath("menu95.exe"), bytes));
    const auto file = zv::MappedFile::Open(dir.filePath("menu95.exe"));
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->view().size(), std::uint64_t(bytes.size()));
    const auto all = file->view().bytes(0, file->view().size());
    ASSERT_TRUE(all);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(all->data()), qsizetype(all->size())), bytes);
}

// Another program shortening the menu while it is read must not pull the bytes away.
TEST(MappedFile, HoldsACopyThatOutlivesTheFileShrinking) {
    QTemporaryDir dir;
    const QByteArray bytes = menuExe({MenuEntryNode("ZV001A", kPlain), MenuEntryNode("ZV002G", kPlain)});
    const QString path = dir.filePath("menu95.exe");
    ASSERT_TRUE(writeFile(path, bytes));
    const auto file = zv::MappedFile::Open(path);
    ASSERT_NE(file, nullptr);
    // Cuts the file to nothing while the object is in use. Reading a live mapping past the new end
    // would fault, on Linux with SIGBUS; a copy is not affected.
    ASSERT_TRUE(QFile::resize(path, 0));
    const auto all = file->view().bytes(0, file->view().size());
    ASSERT_TRUE(all);
    const QByteArray held(reinterpret_cast<const char*>(all->data()), qsizetype(all->size()));
    EXPECT_EQ(held, bytes);
    EXPECT_EQ(walkSummary(held), walkSummary(bytes));
}

} // namespace
