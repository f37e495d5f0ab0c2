#include "ImageTestSupport.h"

#include "menuimport/CdImage.h"
#include "menuimport/MenuSource.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace menutest;

const QByteArray kMenu =
    BuildMenuExe({TitleDataType({MenuEntryNode("ZV001A", titlesPayload({"One"})),
                                 MenuEntryNode("ZV002G", ZlibCompress(titlesPayload({"Two"})))})});
const QByteArray kOtherMenu =
    BuildMenuExe({TitleDataType({MenuEntryNode("ZV003V", titlesPayload({"Three"}))})});
// A program without title data, and a file that is no program at all.
const QByteArray kToolExe =
    BuildMenuExe({TitleDataType({MenuEntryNode("ZV009A", titlesPayload({"x"}))}, "OTHER")});
const QByteArray kNotAProgram = "This is not a program.";

struct Visit {
    bool read = false;
    std::vector<std::pair<std::string, QByteArray>> menus; // name in the image, bytes
    bool several = false;
    std::string failure;
};

Visit visit(const QString& path) {
    Visit result;
    zv::ReaderMessage failure;
    result.read = zv::VisitSourceMenus(
        path,
        [&](const zv::SourceMenu& menu) {
            const auto bytes = menu.bytes.bytes(0, menu.bytes.size());
            result.menus.emplace_back(
                menu.nameInImage.toStdString(),
                QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size())));
            result.several = result.several || menu.oneOfSeveral;
        },
        failure);
    result.failure =
        failure.caption.isEmpty() ? std::string() : (failure.caption + ": " + failure.text).toStdString();
    return result;
}

using CdImages = ImageFolder;

TEST_F(CdImages, EveryKindGivesTheRootsMenuAsItIs) {
    const QByteArray plain = IsoImage({{"menu95.exe", kMenu}, {"readme.txt", "Read me."}});
    const QByteArray extended =
        IsoImage({{"Menu95.exe", kMenu}, {"Other Program.exe", kToolExe}}, {"-J", "-R"});
    const struct {
        const char* label;
        QString path;
    } rows[] = {
        {"ISO 9660, level 1 names", file("plain.iso", plain)},
        {"ISO 9660 with Joliet and Rock Ridge", file("extended.iso", extended)},
        {"ISO 9660:1999, lower-case names without version",
         file("level4.iso", IsoImage({{"menu95.exe", kMenu}}, {"-iso-level", "4"}))},
        {"cue sheet, mode 1", binCue("mode1", plain, RawMode::Mode1)},
        {"its raw sectors alone, mode 1", dir.filePath("mode1.bin")},
        {"cue sheet, mode 2 form 1", binCue("mode2", extended, RawMode::Mode2Form1)},
        {"its raw sectors alone, mode 2 form 1", dir.filePath("mode2.bin")},
        {"NRG 5.0, a mode 2 track",
         file("old.nrg",
              NrgImage(Mode2Sectors(plain),
                       NrgChunk("ETNF", NrgTrackEntry(std::uint64_t(Mode2Sectors(plain).size()), false)) +
                           NrgChunk("END!", {}),
                       false))},
        {"NRG 5.5, a mode 2 track",
         file("new.nrg",
              NrgImage(Mode2Sectors(extended),
                       NrgChunk("ETN2", NrgTrackEntry(std::uint64_t(Mode2Sectors(extended).size()), true)) +
                           NrgChunk("SINF", QByteArray(4, '\1')) + NrgChunk("END!", {}),
                       true))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_TRUE(zv::IsCdImage(row.path));
        const Visit seen = visit(row.path);
        EXPECT_TRUE(seen.read);
        EXPECT_EQ(seen.failure, "");
        ASSERT_EQ(seen.menus.size(), 1u);
        EXPECT_EQ(seen.menus[0].first, "MENU95.EXE");
        EXPECT_EQ(seen.menus[0].second, kMenu);
        EXPECT_FALSE(seen.several);
    }
    // A menu file is no image; its bytes come as they are.
    const QString bare = file("menu95.exe", kMenu);
    EXPECT_FALSE(zv::IsCdImage(bare));
    const Visit seen = visit(bare);
    ASSERT_EQ(seen.menus.size(), 1u);
    EXPECT_EQ(seen.menus[0], std::make_pair(std::string(), kMenu));
}

TEST_F(CdImages, WithoutMenu95EveryExeHoldingTitleDataIsAMenuInNameOrder) {
    const QString one = file(
        "one.iso", IsoImage({{"cdmenu.exe", kMenu}, {"setup.exe", kNotAProgram}, {"tool.exe", kToolExe}}));
    Visit seen = visit(one);
    EXPECT_TRUE(seen.read);
    ASSERT_EQ(seen.menus.size(), 1u);
    EXPECT_EQ(seen.menus[0], std::make_pair(std::string("CDMENU.EXE"), kMenu));
    EXPECT_FALSE(seen.several);

    const QString two = file("two.iso", IsoImage({{"zmenu.exe", kMenu},
                                                  {"amenu.exe", kOtherMenu},
                                                  {"setup.exe", kNotAProgram},
                                                  {"menu.txt", kMenu}},
                                                 {"-J", "-R"}));
    seen = visit(two);
    ASSERT_EQ(seen.menus.size(), 2u);
    EXPECT_EQ(seen.menus[0], std::make_pair(std::string("AMENU.EXE"), kOtherMenu));
    EXPECT_EQ(seen.menus[1], std::make_pair(std::string("ZMENU.EXE"), kMenu));
    EXPECT_TRUE(seen.several);

    // menu95.exe is the menu even beside others, and even when it is no program.
    seen = visit(file("named.iso", IsoImage({{"amenu.exe", kOtherMenu}, {"MENU95.EXE", kNotAProgram}})));
    ASSERT_EQ(seen.menus.size(), 1u);
    EXPECT_EQ(seen.menus[0], std::make_pair(std::string("MENU95.EXE"), kNotAProgram));
}

// Little-endian 32-bit field of the primary volume descriptor's root record.
QByteArray withRootField(QByteArray iso, int offset, std::uint32_t value) {
    const qsizetype at = 16 * 2048 + 156 + offset;
    for (int i = 0; i < 4; ++i)
        iso[at + i] = char(value >> (8 * i));
    return iso;
}

TEST_F(CdImages, ADamagedImageOrOneWithoutMenuGetsAMessageAndGivesNothing) {
    const QByteArray iso = IsoImage({{"menu95.exe", kMenu}});
    const qsizetype menuAt = iso.indexOf(kMenu);
    ASSERT_GT(menuAt, 0);
    const auto path = [&](const char* name) { return dir.filePath(name); };
    const struct {
        const char* label;
        QString path;
        QString failure;
    } rows[] = {
        {"no menu", file("none.iso", IsoImage({{"setup.exe", kNotAProgram}, {"tool.exe", kToolExe}})),
         "File Error: No menu executable found in " + path("none.iso")},
        {"cut inside the menu", file("cut.iso", iso.left(menuAt + 100)),
         "File Error: Unable to read MENU95.EXE from the CD image " + path("cut.iso")},
        {"raw sectors cut inside the menu",
         file("cut.bin",
              RawSectors(iso, RawMode::Mode1).left(menuAt / 2048 * 2352 + 16 + menuAt % 2048 + 100)),
         "File Error: Unable to read MENU95.EXE from the CD image " + path("cut.bin")},
        {"root directory past the end", file("far.iso", withRootField(iso, 2, 0x7FFFFFF0)),
         "File Error: Unable to read the root directory of the CD image " + path("far.iso")},
        {"root directory of 4 GiB", file("huge.iso", withRootField(iso, 10, 0xFFFFFFFF)),
         "File Error: Unable to read the root directory of the CD image " + path("huge.iso")},
        {"root directory of no bytes", file("empty.iso", withRootField(iso, 10, 0)),
         "File Error: Unable to read the root directory of the CD image " + path("empty.iso")},
        {"cue sheet without its sectors", file("lost.cue", CueSheet("lost.bin", RawMode::Mode1)),
         "File Error: Unable to open the CD image " + path("lost.cue")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const Visit seen = visit(row.path);
        EXPECT_FALSE(seen.read);
        EXPECT_TRUE(seen.menus.empty());
        EXPECT_EQ(seen.failure, row.failure.toStdString());
    }
}

// libcdio trusts an NRG footer's offsets and lengths; a footer that does not hold together is
// never handed to it.
TEST_F(CdImages, AnNrgFooterThatDoesNotHoldTogetherIsRefusedBeforeLibcdioReadsIt) {
    const QByteArray track = Mode2Sectors(IsoImage({{"menu95.exe", kMenu}}));
    const QByteArray entry = NrgTrackEntry(std::uint64_t(track.size()), false);
    const QByteArray end = NrgChunk("END!", {});
    QByteArray manyTracks;
    for (int i = 0; i < 100; ++i)
        manyTracks += entry;
    QByteArray pastTheEnd = NrgImage(track, NrgChunk("ETNF", entry) + end, false);
    pastTheEnd.replace(pastTheEnd.size() - 4, 4, QByteArray::fromHex("7FFFFFFF"));
    QByteArray chunkTooLong = NrgChunk("ETNF", entry) + end;
    chunkTooLong.replace(4, 4, QByteArray::fromHex("00001000"));
    const struct {
        const char* label;
        QByteArray image;
    } rows[] = {
        {"footer past the end", pastTheEnd},
        {"footer of more than 4 KiB", NrgImage(track, NrgChunk("MTYP", QByteArray(5000, '\0')) + end, false)},
        {"chunk longer than the footer", NrgImage(track, chunkTooLong, false)},
        {"track table of a broken length", NrgImage(track, NrgChunk("ETNF", entry.chopped(1)) + end, false)},
        {"more tracks than a disc holds", NrgImage(track, NrgChunk("ETNF", manyTracks) + end, false)},
        {"cue entries not in pairs", NrgImage(track, NrgChunk("CUEX", QByteArray(24, '\0')) + end, false)},
        {"old cue table without a track",
         NrgImage(track, NrgChunk("CUES", QByteArray(16, '\0')) + end, false)},
        // libcdio's own NRG check reads far past this one and crashes.
        {"old cue table of no entries", NrgImage(QByteArray(4096, '\0'), NrgChunk("CUES", {}) + end, false)},
        {"disc-at-once table shorter than its tracks",
         NrgImage(track, NrgChunk("ETNF", entry + entry) + NrgChunk("DAOX", QByteArray(64, '\0')) + end,
                  false)},
        {"no track at all", NrgImage(track, NrgChunk("SINF", QByteArray(4, '\0')) + end, true)},
        {"no end tag", NrgImage(track, NrgChunk("ETNF", entry), true)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const QString path = file("broken.nrg", row.image);
        EXPECT_TRUE(zv::IsCdImage(path));
        const Visit seen = visit(path);
        EXPECT_FALSE(seen.read);
        EXPECT_EQ(seen.failure, "File Error: Unable to open the CD image " + path.toStdString());
    }
}

// Records the directory claims but does not hold, or that loop back onto one sector, end the walk.
TEST_F(CdImages, ARootDirectoryOfGarbageEndsWithinItsBytes) {
    QByteArray iso = IsoImage({{"menu95.exe", kMenu}});
    const qsizetype descriptor = 16 * 2048 + 156;
    const std::uint32_t rootSector =
        std::uint8_t(iso[descriptor + 2]) | (std::uint8_t(iso[descriptor + 3]) << 8);
    for (const char fill : {'\x01', '\x22', '\xFF'}) {
        SCOPED_TRACE(int(std::uint8_t(fill)));
        QByteArray garbage = iso;
        garbage.replace(qsizetype(rootSector) * 2048, 2048, QByteArray(2048, fill));
        const Visit seen = visit(file("garbage.iso", garbage));
        EXPECT_FALSE(seen.read);
        EXPECT_EQ(seen.failure,
                  "File Error: No menu executable found in " + dir.filePath("garbage.iso").toStdString());
    }
}

} // namespace
