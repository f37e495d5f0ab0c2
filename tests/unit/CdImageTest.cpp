#include "ImageTestSupport.h"

#include "menuimport/CdImage.h"
#include "menuimport/MenuSource.h"
#include "platform/Errors.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace menutest;

// Holds one title block stored plainly and one stored compressed. The tests compare the program's
// bytes as a whole, so neither block may be altered on the way out of an image.
const QByteArray kMenu =
    BuildMenuExe({TitleDataType({MenuEntryNode("ZV001A", titlesPayload({"One"})),
                                 MenuEntryNode("ZV002G", ZlibCompress(titlesPayload({"Two"})))})});
// Differs from kMenu in its titles, so a test can tell which of two menus it was given.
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
    // "caption: text" of what was passed over.
    std::vector<std::string> messages;
};

Visit visitThrough(
    const std::function<void(const zv::SourceMenuFunction&, const zv::MessageFunction&)>& run) {
    Visit result;
    try {
        run(
            [&](const zv::SourceMenu& menu) {
                const auto bytes = menu.bytes.all();
                result.menus.emplace_back(
                    menu.nameInImage.toStdString(),
                    QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
                result.several = result.several || menu.oneOfSeveral;
            },
            [&](const QString& text, const QString& caption) {
                result.messages.push_back((caption + ": " + text).toStdString());
            });
        result.read = true;
    } catch (const zv::ReaderError& failure) {
        result.failure = (failure.caption() + ": " + failure.text()).toStdString();
    }
    return result;
}

Visit visit(const QString& path) {
    return visitThrough([&](const zv::SourceMenuFunction& menu, const zv::MessageFunction& messages) {
        zv::VisitSourceMenus(path, menu, messages);
    });
}

using CdImages = ImageFolder;

TEST_F(CdImages, EveryKindGivesTheRootsMenuAsItIs) {
    const QByteArray plain = IsoImage({{"menu95.exe", kMenu}, {"readme.txt", "Read me."}});
    const QByteArray extended =
        IsoImage({{"Menu95.exe", kMenu}, {"Other Program.exe", kToolExe}}, {"-J", "-R"});
    // The rows are built from top to bottom, and that order matters: a row for raw sectors alone
    // names a .bin file that the binCue call in the row above it has to write first.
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
        // Cue sheets, raw sector files and NRG files count as CD images just as ISO files do.
        EXPECT_TRUE(zv::IsCdImage(row.path));
        const Visit seen = visit(row.path);
        EXPECT_TRUE(seen.read);
        EXPECT_EQ(seen.failure, "");
        ASSERT_EQ(seen.menus.size(), 1u);
        // The name comes back in capitals for every row, although the images were made with
        // "menu95.exe" or "Menu95.exe" and some keep lower-case names.
        EXPECT_EQ(seen.menus[0].first, "MENU95.EXE");
        EXPECT_EQ(seen.menus[0].second, kMenu);
        EXPECT_FALSE(seen.several);
    }
    // A menu file is no image; its bytes come as they are.
    const QString bare = file("menu95.exe", kMenu);
    EXPECT_FALSE(zv::IsCdImage(bare));
    const Visit seen = visit(bare);
    ASSERT_EQ(seen.menus.size(), 1u);
    // A bare menu has no place inside an image, so its name there is empty.
    EXPECT_EQ(seen.menus[0], std::make_pair(std::string(), kMenu));
}

TEST_F(CdImages, WithoutMenu95EveryExeHoldingTitleDataIsAMenuInNameOrder) {
    // All three names end in .exe, but only cdmenu.exe holds title data: one of the others is no
    // program, and the last has its data under the type "OTHER".
    const QString one = file(
        "one.iso", IsoImage({{"cdmenu.exe", kMenu}, {"setup.exe", kNotAProgram}, {"tool.exe", kToolExe}}));
    Visit seen = visit(one);
    EXPECT_TRUE(seen.read);
    ASSERT_EQ(seen.menus.size(), 1u);
    EXPECT_EQ(seen.menus[0], std::make_pair(std::string("CDMENU.EXE"), kMenu));
    EXPECT_FALSE(seen.several);

    // The files are given with zmenu.exe first, so the expected order has to come from sorting by
    // name. menu.txt holds a real menu but is passed over for its name.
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
    // The descriptor lies in sector 16 and its root record starts at byte 156, so offset 0 is byte
    // 32924 of the image. Within the record, the directory's first sector is at offset 2 and its
    // length in bytes at offset 10.
    const qsizetype at = 16 * 2048 + 156 + offset;
    for (int i = 0; i < 4; ++i)
        iso[at + i] = char(value >> (8 * i));
    // The image was taken by value, so the caller's copy stays whole for the next row.
    return iso;
}

TEST_F(CdImages, ADamagedImageOrOneWithoutMenuGetsAMessageAndGivesNothing) {
    const QByteArray iso = IsoImage({{"menu95.exe", kMenu}});
    // The menu lies in one piece inside the image, so searching for its bytes gives its place. The
    // cuts below are reckoned from it, and the check after this stops the test if the search gave
    // -1.
    const qsizetype menuAt = iso.indexOf(kMenu);
    ASSERT_GT(menuAt, 0);
    const auto path = [&](const char* name) { return dir.filePath(name); };
    // In raw form, each 2048 data bytes sit in a 2352-byte sector after 16 bytes of header, so the
    // cut has to be converted. A menu at byte 51200 would be in sector 25 and start at 25 * 2352 +
    // 16 = 58816 in the raw file, and the cut would fall at 58916. The root directory rows change
    // one field each and leave the rest of the image as it was.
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
         "File Error: Unable to open " + path("lost.bin") + ", named by the cue sheet " + path("lost.cue")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const Visit seen = visit(row.path);
        EXPECT_FALSE(seen.read);
        // The rows cut inside the menu give no menu either, so the reader must not hand over the
        // part it could read before it fails.
        EXPECT_TRUE(seen.menus.empty());
        EXPECT_EQ(seen.failure, row.failure.toStdString());
    }
}

// Every offset, length and count of an NRG footer is checked before a sector is read.
TEST_F(CdImages, AnNrgFooterThatDoesNotHoldTogetherIsRefused) {
    // Every row but one carries this real track, so those refusals come from the footer and not
    // from the sectors.
    const QByteArray track = Mode2Sectors(IsoImage({{"menu95.exe", kMenu}}));
    const QByteArray entry = NrgTrackEntry(std::uint64_t(track.size()), false);
    const QByteArray end = NrgChunk("END!", {});
    QByteArray manyTracks;
    // A hundred entries are one more than the 99 tracks a disc can hold.
    for (int i = 0; i < 100; ++i)
        manyTracks += entry;
    QByteArray pastTheEnd = NrgImage(track, NrgChunk("ETNF", entry) + end, false);
    // An NRG 5.0 file ends with the footer's place as a 32-bit number, highest byte first.
    // Overwriting it sends the reader about 2 GiB into a far smaller file.
    pastTheEnd.replace(pastTheEnd.size() - 4, 4, QByteArray::fromHex("7FFFFFFF"));
    QByteArray chunkTooLong = NrgChunk("ETNF", entry) + end;
    // A chunk begins with a four-letter name followed by its length in four bytes, highest first.
    // The new length is 4096, more than the whole footer holds.
    chunkTooLong.replace(4, 4, QByteArray::fromHex("00001000"));
    // Each row breaks one thing. 70000 bytes pass the 64 KiB (65536) limit, and chopping one byte
    // leaves a track table that is no whole number of entries. The 24 bytes of CUEX are three
    // 8-byte entries, one short of two pairs; a table of 32 is accepted in a later test.
    const struct {
        const char* label;
        QByteArray image;
    } rows[] = {
        {"footer past the end", pastTheEnd},
        {"footer of more than 64 KiB",
         NrgImage(track, NrgChunk("MTYP", QByteArray(70000, '\0')) + end, false)},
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
        // The file is still recognised as an image, so the message has to come from opening it as
        // one and not from treating it as a menu.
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
    // Only the two low bytes of the sector number are read, enough for an image of fewer than
    // 65536 sectors. The casts keep a byte above 127 from turning negative and spoiling the sum.
    const std::uint32_t rootSector =
        std::uint8_t(iso[descriptor + 2]) | (std::uint8_t(iso[descriptor + 3]) << 8);
    // The first byte of a directory record is its length, so the fills claim records of 1, 34 and
    // 255 bytes. The first is shorter than the 33 bytes every record needs before its name. The
    // second has room for one name byte, while its name length also says 34. The last would fit
    // eight times into 2048 bytes, with 8 bytes left over.
    for (const char fill : {'\x01', '\x22', '\xFF'}) {
        SCOPED_TRACE(int(std::uint8_t(fill)));
        QByteArray garbage = iso;
        // Replaces exactly one sector, the start of the root directory, so the descriptor that
        // points to it stays valid.
        garbage.replace(qsizetype(rootSector) * 2048, 2048, QByteArray(2048, fill));
        const Visit seen = visit(file("garbage.iso", garbage));
        // Garbage counts as a directory without a menu, so the message is the one for a missing
        // menu and not the one for an unreadable directory.
        EXPECT_FALSE(seen.read);
        EXPECT_EQ(seen.failure,
                  "File Error: No menu executable found in " + dir.filePath("garbage.iso").toStdString());
    }
}

// A sheet is read by our own bounded parser; what does not hold together is named with its line.
TEST_F(CdImages, ACueSheetThatDoesNotHoldTogetherIsRefusedWithItsLine) {
    const QByteArray iso = IsoImage({{"menu95.exe", kMenu}});
    file("disc.bin", RawSectors(iso, RawMode::Mode1));
    const QByteArray track = "  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n";
    const struct {
        const char* label;
        QByteArray sheet;
        QString failure; // after "The cue sheet PATH"
    } rows[] = {
        {"102 tracks", CueSheetOfTracks("disc.bin", RawMode::Mode1, 102),
         " is damaged at line 200: more than 99 tracks"},
        {"a track before any file", track + "FILE \"disc.bin\" BINARY\n",
         " is damaged at line 1: a TRACK before any FILE"},
        {"a track number of 100", "FILE \"disc.bin\" BINARY\n  TRACK 100 MODE1/2352\n",
         " is damaged at line 2: a track number that is not 1 to 99, each above the one before"},
        {"track numbers that go back", "FILE \"disc.bin\" BINARY\n" + track + "  TRACK 01 AUDIO\n",
         " is damaged at line 4: a track number that is not 1 to 99, each above the one before"},
        {"CR line ends count lines", "FILE \"disc.bin\" BINARY\r  TRACK 100 MODE1/2352\r",
         " is damaged at line 2: a track number that is not 1 to 99, each above the one before"},
        {"CR LF is one line end",
         "\xEF\xBB\xBF"
         "FILE \"disc.bin\" BINARY\r\n\r\n  TRACK 100 MODE1/2352\r\n",
         " is damaged at line 3: a track number that is not 1 to 99, each above the one before"},
        {"a FILE naming a folder", "FILE \"data/..\" BINARY\n" + track,
         " is damaged at line 1: a FILE without a file name"},
        {"a mode that no disc has", "FILE \"disc.bin\" BINARY\n  TRACK 01 MODE3/2352\n",
         " is damaged at line 2: a track mode that is not known"},
        {"sixty seconds", "FILE \"disc.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:60:00\n",
         " is damaged at line 3: an INDEX that is not nn mm:ss:ff"},
        {"75 frames", "FILE \"disc.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:75\n",
         " is damaged at line 3: an INDEX that is not nn mm:ss:ff"},
        {"an index before its track", "FILE \"disc.bin\" BINARY\n    INDEX 01 00:00:00\n" + track,
         " is damaged at line 2: an INDEX outside a track"},
        {"index 1 before index 0",
         "FILE \"disc.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 00 00:02:00\n    INDEX 01 00:00:00\n",
         " is damaged at line 4: an INDEX before the one above it"},
        {"a data track before the sound track above it",
         "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:10:00\n  TRACK 02 MODE1/2352\n"
         "    INDEX 01 00:05:00\n",
         " is damaged at line 4: a track that begins before the track above it"},
        {"a file without a name", "FILE\n" + track, " is damaged at line 1: a FILE without a file name"},
        {"a data track without index 1", "FILE \"disc.bin\" BINARY\n  TRACK 01 MODE1/2352\n",
         " is damaged at line 2: a data track without INDEX 01"},
        {"a data track in a sound file", "FILE \"disc.bin\" WAVE\n" + track,
         " is damaged at line 2: a data track in a FILE that is not BINARY"},
        {"a zero byte", "FILE \"disc.bin\" BINARY\n" + track + QByteArray(1, '\0'),
         " is damaged at line 1: a zero byte, which no sheet holds"},
        {"only sound", "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n",
         " names no data track"},
        {"over 1 MiB", CueSheet("disc.bin", RawMode::Mode1) + QByteArray(1024 * 1024, ' '),
         " is too large (more than 1024 KiB)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const QString sheet = file("hostile.cue", row.sheet);
        const Visit seen = visit(sheet);
        EXPECT_FALSE(seen.read);
        EXPECT_EQ(seen.failure, ("File Error: The cue sheet " + sheet + row.failure).toStdString());
    }
    // 99 tracks is a full disc.
    const Visit full = visit(file("full.cue", CueSheetOfTracks("disc.bin", RawMode::Mode1, 99)));
    ASSERT_EQ(full.menus.size(), 1u);
    EXPECT_EQ(full.menus[0].second, kMenu);
}

// The data track is read from the file the sheet's FILE line names, relative to the sheet, at
// the place its INDEX 01 gives; never from another file beside the sheet.
TEST_F(CdImages, ACueSheetsTrackComesFromTheFileItsFileLineNames) {
    const QByteArray iso = IsoImage({{"menu95.exe", kMenu}});
    const QByteArray otherIso = IsoImage({{"menu95.exe", kOtherMenu}});
    ASSERT_TRUE(QDir(dir.path()).mkpath("data"));
    file("disc.bin", RawSectors(otherIso, RawMode::Mode1));
    file("track01.bin", RawSectors(iso, RawMode::Mode1));
    file("Other Name.bin", RawSectors(iso, RawMode::Mode2Form1));
    file("data/track.bin", RawSectors(iso, RawMode::Mode1));
    file("cooked.iso", iso);
    // Two seconds of sound (150 frames) before the data track, in the same file.
    file("mixed.bin", QByteArray(150 * 2352, '\0') + RawSectors(iso, RawMode::Mode1));
    const struct {
        const char* label;
        QByteArray sheet;
    } rows[] = {
        {"track01.bin beside disc.bin", CueSheet("track01.bin", RawMode::Mode1)},
        {"a name with a blank, mode 2", CueSheet("Other Name.bin", RawMode::Mode2Form1)},
        {"a file in a folder below", CueSheet("data/track.bin", RawMode::Mode1)},
        {"2048-byte sectors", "FILE \"cooked.iso\" BINARY\n  TRACK 01 MODE1/2048\n    INDEX 01 00:00:00\n"},
        {"a byte-order mark and CR LF line ends",
         "\xEF\xBB\xBF" + CueSheet("track01.bin", RawMode::Mode1).replace("\n", "\r\n")},
        {"CR line ends alone", CueSheet("track01.bin", RawMode::Mode1).replace('\n', '\r')},
        {"a folder below written with a backslash", CueSheet("data\\track.bin", RawMode::Mode1)},
        {"after a sound track, lower-case words and other commands",
         "REM made by hand\nfile \"mixed.bin\" binary\n  track 01 audio\n    index 01 00:00:00\n"
         "  TRACK 02 MODE1/2352\n    FLAGS DCP\n    INDEX 00 00:01:00\n    INDEX 01 00:02:00\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const Visit seen = visit(file("disc.cue", row.sheet));
        EXPECT_EQ(seen.failure, "");
        ASSERT_EQ(seen.menus.size(), 1u);
        EXPECT_EQ(seen.menus[0].second, kMenu);
    }
}

// A sheet moved from another machine keeps the absolute paths of that machine; a name that is
// absolute or climbs out with ".." is read by its last component from the sheet's own folder,
// never from outside it, even where a file of that path exists.
TEST_F(CdImages, ACueSheetsFileIsReadFromTheSheetsFolderOnly) {
    const QByteArray iso = IsoImage({{"menu95.exe", kMenu}});
    const QByteArray outsideIso = IsoImage({{"menu95.exe", kOtherMenu}});
    ASSERT_TRUE(QDir(dir.path()).mkpath("cd/data"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("alone"));
    file("track.bin", RawSectors(outsideIso, RawMode::Mode1));
    file("cd/track.bin", RawSectors(iso, RawMode::Mode1));
    const QString outside = dir.filePath("track.bin");
    const struct {
        const char* label;
        QString fileName;
    } rows[] = {
        {"absolute, of a file that exists there", outside},
        {"absolute, of another machine", "/home/someone/cds/track.bin"},
        {"a drive letter and backslashes", "C:\\CDs\\Disc 5\\track.bin"},
        {"a backslash first", "\\\\server\\cds\\track.bin"},
        {"climbing out", "../track.bin"},
        {"down, then out", "data/../../track.bin"},
        {"down and up again stays inside", "data/./../track.bin"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const Visit seen = visit(file("cd/disc.cue", CueSheet(row.fileName, RawMode::Mode1)));
        EXPECT_EQ(seen.failure, "");
        ASSERT_EQ(seen.menus.size(), 1u);
        EXPECT_EQ(seen.menus[0].second, kMenu);
    }
    // Not in the sheet's folder: the message names where it was looked for.
    const QString sheet = file("alone/disc.cue", CueSheet(outside, RawMode::Mode1));
    EXPECT_EQ(visit(sheet).failure, ("File Error: Unable to open " + dir.filePath("alone/track.bin") +
                                     ", named by the cue sheet " + sheet)
                                        .toStdString());
}

// A FIFO, a device or a folder is never opened to wait on: as a sheet's track file, as an image
// or as a menu, it is refused at once.
TEST_F(CdImages, AFileThatIsNoRegularFileIsRefusedWithoutWaiting) {
    const QString fifo = dir.filePath("fifo.bin");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkpath("folder.bin"));
    ASSERT_TRUE(QFile::link("/dev/null", dir.filePath("null.bin")));
    const struct {
        const char* label;
        QString path;
        QString failure;
    } rows[] = {
        {"a FIFO as the track file", file("fifo.cue", CueSheet("fifo.bin", RawMode::Mode1)),
         fifo + ", named by the cue sheet " + dir.filePath("fifo.cue") + ", is not a regular file"},
        {"a folder as the track file", file("folder.cue", CueSheet("folder.bin", RawMode::Mode1)),
         dir.filePath("folder.bin") + ", named by the cue sheet " + dir.filePath("folder.cue") +
             ", is not a regular file"},
        {"a character device as the track file", file("null.cue", CueSheet("null.bin", RawMode::Mode1)),
         dir.filePath("null.bin") + ", named by the cue sheet " + dir.filePath("null.cue") +
             ", is not a regular file"},
        {"a FIFO as a source", fifo, "Unable to open file"},
        {"a character device as a source", "/dev/zero", "Unable to open file"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const Visit seen = visit(row.path);
        EXPECT_FALSE(seen.read);
        EXPECT_EQ(seen.failure, ("File Error: " + row.failure).toStdString());
    }
}

// A read gives every byte asked from the file or fails: a track cut short makes the menu
// unreadable, whatever its sheet or footer claims, and no zero is made up for what is missing.
TEST_F(CdImages, ATrackCutShortIsNeverFilledIn) {
    const QByteArray iso = IsoImage({{"menu95.exe", kMenu}});
    const qsizetype menuAt = iso.indexOf(kMenu);
    ASSERT_GT(menuAt, 0);
    // Cut inside the menu's last sector, 100 bytes before the menu ends.
    const qsizetype lastSector = (menuAt + kMenu.size() - 1) / 2048;
    // Converts the cut to the raw file, where a sector takes 2352 bytes and its data starts after
    // 16. For a menu at 51200 of 5000 bytes, the last byte lies in sector 27 and the cut at 56100
    // is 804 bytes into it, giving 27 * 2352 + 16 + 804 = 64324. The sum holds only when at least
    // 100 bytes of the menu lie in its last sector.
    const qsizetype cutInRaw = lastSector * 2352 + 16 + (menuAt + kMenu.size() - 100) % 2048;
    file("cut.bin", RawSectors(iso, RawMode::Mode1).left(cutInRaw));
    const QByteArray track = Mode2Sectors(iso);
    // The same cut for 2336-byte sectors, which begin with 8 bytes before the data: in the example
    // above, 27 * 2336 + 8 + 804 = 63884.
    const qsizetype cutInMode2 = lastSector * 2336 + 8 + (menuAt + kMenu.size() - 100) % 2048;
    // The sectors are cut but the footer still gives the full length, so only the end of the
    // track's bytes shows that some are missing. Since the footer follows the cut directly, its
    // bytes must not be taken for the menu's either.
    const auto claimingAll = [&](bool wide) {
        return NrgImage(track.left(cutInMode2),
                        NrgChunk(wide ? "ETN2" : "ETNF", NrgTrackEntry(std::uint64_t(track.size()), wide)) +
                            NrgChunk("END!", {}),
                        wide);
    };
    const struct {
        const char* label;
        QString path;
    } rows[] = {
        {"a BIN cut inside its last sector, through its sheet",
         file("cut.cue", CueSheet("cut.bin", RawMode::Mode1))},
        {"the same BIN alone", dir.filePath("cut.bin")},
        {"an NRG 5.0 footer claiming more track bytes than the file holds",
         file("cut.nrg", claimingAll(false))},
        {"an NRG 5.5 footer claiming the same", file("cut5.nrg", claimingAll(true))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const Visit seen = visit(row.path);
        EXPECT_FALSE(seen.read);
        // Only the last 100 bytes of the menu are missing, and still nothing may be handed over.
        EXPECT_TRUE(seen.menus.empty());
        EXPECT_EQ(seen.failure,
                  ("File Error: Unable to read MENU95.EXE from the CD image " + row.path).toStdString());
    }
}

// An open file whose reads of some bytes fail as those of a bad sector do: with EIO.
class FailingReads : public zv::ReadableFile {
public:
    FailingReads(const QString& path, std::uint64_t from, std::uint64_t count)
        : file(zv::RegularFile::Open(path).file), from(from), count(count) {}
    std::uint64_t size() const override { return file->size(); }
    bool readAt(std::uint64_t offset, void* out, std::uint64_t bytes) const override {
        error = EIO;
        if (offset < from + count && from < offset + bytes)
            return false;
        const bool read = file->readAt(offset, out, bytes);
        error = read ? 0 : file->readError();
        return read;
    }
    int readError() const override { return error; }

private:
    std::unique_ptr<zv::RegularFile> file;
    std::uint64_t from;
    std::uint64_t count;
    mutable int error = 0;
};

Visit visitFailing(const QString& path, zv::ImageKind kind, std::uint64_t from) {
    return visitThrough([&](const zv::SourceMenuFunction& menu, const zv::MessageFunction& messages) {
        auto failing = std::make_unique<FailingReads>(path, from, 1);
        if (kind == zv::ImageKind::None)
            menu(zv::SourceMenu{{}, false, zv::MappedFile::Read(*failing)->view()});
        else
            zv::VisitImageMenus(std::move(failing), kind, path, menu, messages);
    });
}

std::uint32_t rootSectorOf(const QByteArray& iso) {
    const qsizetype at = 16 * 2048 + 156 + 2;
    std::uint32_t sector = 0;
    for (int i = 0; i < 4; ++i)
        sector |= std::uint32_t(std::uint8_t(iso[at + i])) << (8 * i);
    return sector;
}

// A read the system refuses is told with its reason, wherever it falls.
TEST_F(CdImages, AReadErrorIsToldWithTheSystemsReason) {
    const QByteArray iso = IsoImage({{"menu95.exe", kMenu}});
    const std::uint64_t menuAt = std::uint64_t(iso.indexOf(kMenu));
    ASSERT_GT(menuAt, 0u);
    const QString isoPath = file("disc.iso", iso);
    const QString sheet = binCue("raw", iso, RawMode::Mode1);
    const auto path = [&](const char* name) { return dir.filePath(name).toStdString(); };
    const struct {
        const char* label;
        QString path;
        zv::ImageKind kind;
        std::uint64_t failingByte;
        std::string failure;
    } rows[] = {
        {"the volume descriptor", isoPath, zv::ImageKind::Iso, 16 * 2048 + 156,
         "Unable to read the root directory of the CD image " + path("disc.iso")},
        {"the root directory", isoPath, zv::ImageKind::Iso, std::uint64_t(rootSectorOf(iso)) * 2048 + 40,
         "Unable to read the root directory of the CD image " + path("disc.iso")},
        {"the menu", isoPath, zv::ImageKind::Iso, menuAt + 100,
         "Unable to read MENU95.EXE from the CD image " + path("disc.iso")},
        {"the menu in raw sectors", dir.filePath("raw.bin"), zv::ImageKind::RawMode1,
         menuAt / 2048 * 2352 + 16 + menuAt % 2048,
         "Unable to read MENU95.EXE from the CD image " + path("raw.bin")},
        {"the cue sheet", sheet, zv::ImageKind::CueSheet, 0,
         "Unable to read the cue sheet " + path("raw.cue")},
        {"a menu file", file("menu95.exe", kMenu), zv::ImageKind::None, 100, "Unable to read file"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const Visit seen = visitFailing(row.path, row.kind, row.failingByte);
        EXPECT_FALSE(seen.read);
        EXPECT_TRUE(seen.menus.empty());
        EXPECT_EQ(seen.failure, "File Error: " + row.failure + ": Input/output error");
    }
    // Among several menus, one that cannot be read is passed over and the others are read.
    const QByteArray two = IsoImage({{"a.exe", kMenu}, {"b.exe", kOtherMenu}});
    const Visit seen =
        visitFailing(file("two.iso", two), zv::ImageKind::Iso, std::uint64_t(two.indexOf(kMenu)) + 100);
    EXPECT_EQ(seen.failure, "");
    ASSERT_EQ(seen.menus.size(), 1u);
    EXPECT_EQ(seen.menus[0], std::make_pair(std::string("B.EXE"), kOtherMenu));
    EXPECT_EQ(seen.messages, std::vector<std::string>{"File Error: Unable to read A.EXE from the CD image " +
                                                      path("two.iso") + ": Input/output error; passed over"});
}

// The directory record of a file of the root, by its level 1 name ("A.EXE;1"), with a 32-bit
// field (both byte orders) set.
QByteArray withRecordField(QByteArray iso, const QByteArray& name, int offset, std::uint32_t value) {
    const qsizetype record = iso.indexOf(name, qsizetype(rootSectorOf(iso)) * 2048) - 33;
    EXPECT_GT(record, 0);
    for (int i = 0; i < 4; ++i) {
        iso[record + offset + i] = char(value >> (8 * i));
        iso[record + offset + 7 - i] = char(value >> (8 * i));
    }
    return iso;
}

// An executable whose recorded extent the image does not hold is passed over with a message; it
// neither costs memory nor hides the menus after it.
TEST_F(CdImages, AnExecutableRecordedPastTheImagesEndIsPassedOver) {
    const QByteArray iso = IsoImage({{"a.exe", kToolExe}, {"b.exe", kMenu}, {"c.exe", kToolExe}});
    ASSERT_LT(iso.indexOf(kToolExe), iso.indexOf(kMenu));
    constexpr std::uint32_t kSize = 10;
    constexpr std::uint32_t kExtent = 2;
    constexpr std::uint32_t k256MiB = 256u * 1024 * 1024;
    const struct {
        const char* label;
        QByteArray image;
        std::string message; // before " past the image's end; passed over"
    } rows[] = {
        {"256 MiB from inside the image", withRecordField(iso, "A.EXE;1", kSize, k256MiB),
         "A.EXE in the CD image %1 lies"},
        {"beginning far past the end", withRecordField(iso, "A.EXE;1", kExtent, 0x7FFFFFF0),
         "A.EXE in the CD image %1 lies"},
        {"two of them",
         withRecordField(withRecordField(iso, "A.EXE;1", kSize, k256MiB), "C.EXE;1", kSize, k256MiB),
         "A.EXE and 1 other executable in the CD image %1 lie"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const QString path = file("far.iso", row.image);
        const Visit seen = visit(path);
        EXPECT_EQ(seen.failure, "");
        ASSERT_EQ(seen.menus.size(), 1u);
        EXPECT_EQ(seen.menus[0], std::make_pair(std::string("B.EXE"), kMenu));
        EXPECT_EQ(seen.messages,
                  std::vector<std::string>{
                      "File Error: " + QString::fromStdString(row.message).arg(path).toStdString() +
                      " past the image's end; passed over"});
    }
}

// Each file of a source is opened once: what it is and what it holds are read through one
// descriptor, so that nothing put in its place between the look and the read is read.
TEST_F(CdImages, EachFileOfASourceIsOpenedOnce) {
    const QByteArray iso = IsoImage({{"menu95.exe", kMenu}});
    const QByteArray track = Mode2Sectors(iso);
    const struct {
        const char* label;
        QString source;
        QStringList opened;
    } rows[] = {
        {"a menu file", file("menu95.exe", kMenu), {}},
        {"an ISO 9660 image", file("disc.iso", iso), {}},
        {"raw sectors", file("raw.bin", RawSectors(iso, RawMode::Mode1)), {}},
        {"a cue sheet and its BIN",
         file("raw.cue", CueSheet("raw.bin", RawMode::Mode1)),
         {dir.filePath("raw.bin")}},
        {"an NRG image",
         file("disc.nrg", NrgImage(track,
                                   NrgChunk("ETNF", NrgTrackEntry(std::uint64_t(track.size()), false)) +
                                       NrgChunk("END!", {}),
                                   false)),
         {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        std::map<int, int> opens;
        for (const QString& watched : QStringList{row.source} + row.opened)
            opens[::inotify_add_watch(watch, QFile::encodeName(watched).constData(), IN_OPEN)] = 0;
        const Visit seen = visit(row.source);
        EXPECT_EQ(seen.failure, "");
        EXPECT_EQ(seen.menus.size(), 1u);
        alignas(inotify_event) char events[4096];
        for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;)
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                ++opens[event->wd];
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        ::close(watch);
        for (const auto& [wd, count] : opens)
            EXPECT_EQ(count, 1) << "watch " << wd;
    }
}

// The footer gives the data track's place, sector size and mode, from any of its track tables.
TEST_F(CdImages, AnNrgDataTrackIsReadWhereItsTableSaysInTheModeItGives) {
    const QByteArray iso = IsoImage({{"menu95.exe", kMenu}});
    const QByteArray mode2 = Mode2Sectors(iso);
    const QByteArray raw = RawSectors(iso, RawMode::Mode2Form1);
    // Ten sectors of sound take 23520 bytes, which is no multiple of 2048. The data track behind
    // them is found only by using the offset in the table, not by counting 2048-byte sectors from
    // the start of the file. The filler is not zero, so it cannot pass for empty space.
    const QByteArray sound(2352 * 10, '\x55');
    const QByteArray end = NrgChunk("END!", {});
    const auto length = [](const QByteArray& bytes) { return std::uint64_t(bytes.size()); };
    // The rows vary the sector size, the mode and the start of the track, and use both the
    // track-at-once and the disc-at-once tables. In the last row the table starts the track at 150
    // * 2336 = 350400, just after the pregap; starting at 0 would read zeros in place of the
    // volume descriptor.
    const struct {
        const char* label;
        QByteArray image;
    } rows[] = {
        {"mode 1 after a sound track",
         NrgImage(sound + iso,
                  NrgChunk("ETNF", NrgTrackEntry(length(sound), false, 7) +
                                       NrgTrackEntry(length(iso), false, 0, length(sound))) +
                      end,
                  false)},
        {"raw mode 2 form 1",
         NrgImage(raw, NrgChunk("ETN2", NrgTrackEntry(length(raw), true, 6)) + end, true)},
        {"disc-at-once, NRG 5.0",
         NrgImage(mode2,
                  NrgChunk("CUES", QByteArray(24, '\0')) +
                      NrgChunk("DAOI", NrgDaoTable(2336, 3, 0, length(mode2), false)) + end,
                  false)},
        {"disc-at-once, NRG 5.5, after 150 frames of pregap",
         NrgImage(QByteArray(150 * 2336, '\0') + mode2,
                  NrgChunk("CUEX", QByteArray(32, '\0')) +
                      NrgChunk("DAOX", NrgDaoTable(2336, 3, 150 * 2336, 150 * 2336 + length(mode2), true)) +
                      end,
                  true)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const Visit seen = visit(file("image.nrg", row.image));
        EXPECT_EQ(seen.failure, "");
        ASSERT_EQ(seen.menus.size(), 1u);
        EXPECT_EQ(seen.menus[0].second, kMenu);
    }
    const QString soundOnly = file(
        "sound.nrg", NrgImage(sound, NrgChunk("ETNF", NrgTrackEntry(length(sound), false, 7)) + end, false));
    // The footer is sound here, so the message is about the missing data track and not about an
    // image that cannot be opened.
    EXPECT_EQ(visit(soundOnly).failure,
              ("File Error: No data track found in the NRG image " + soundOnly).toStdString());
}

// Names over one menu's extent, each with a size of its own, give the menu once.
TEST_F(CdImages, RecordsOverlappingAnExtentReadBeforeArePassedOver) {
    // The image has 300 names for the same stretch of sectors. Reading each of them would multiply
    // the work and the menus by 300 for a single menu's worth of data.
    const Visit seen = visit(file("amplifier.iso", AmplifyingIso(kMenu, 300)));
    EXPECT_EQ(seen.failure, "");
    ASSERT_EQ(seen.menus.size(), 1u);
    // The name kept is M0000.EXE, and its bytes are the whole menu, so passing over the other
    // names loses nothing.
    EXPECT_EQ(seen.menus[0].first, "M0000.EXE");
    EXPECT_EQ(seen.menus[0].second, kMenu);
}

} // namespace
