#include "HostileMenus.h"
#include "ImageTestSupport.h"
#include "unit/support/Zvtool.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace menutest;

using zvtest::ToolRun;
using zvtest::zvtool;

// Builds a menu program from entry names and their titles. The flag flips before it is used, so
// the first, third and every other odd entry is compressed and the ones between stay plain; a menu
// of two or more entries thus takes the reader through both forms.
QByteArray menu(const std::vector<std::pair<const char*, QList<QByteArray>>>& entries) {
    std::vector<ResourceNode> nodes;
    bool pack = false;
    for (const auto& [name, titles] : entries) {
        const QByteArray payload = titlesPayload(titles);
        nodes.push_back(MenuEntryNode(name, (pack = !pack) ? ZlibCompress(payload) : payload));
    }
    return BuildMenuExe({TitleDataType(std::move(nodes))});
}

const QByteArray kMenu = menu({{"ZV001A", {"Alpha", "Beta"}}, {"ZV001G", {"Gamma"}}, {"ZV002V", {"Delta"}}});
const QByteArray kNotAProgram = "This is not a program.";

class ZvtoolImages : public ImageFolder {
protected:
    // The catalogue an import makes from nothing, as bytes.
    QByteArray imported(const QStringList& sources, const QString& option = "--replace") {
        const QString catalogue = dir.filePath(QStringLiteral("made%1.zdb").arg(++catalogues));
        const ToolRun run = zvtool(QStringList{"import"} + sources + QStringList{catalogue, option});
        EXPECT_EQ(run.status, 0) << run.err;
        return readFile(catalogue);
    }
    // Counts the catalogues made in this test; the fixture is new for each test, so it starts at 0
    // again.
    int catalogues = 0;
};

TEST_F(ZvtoolImages, AnImageListsAndImportsAsItsBareMenuDoes) {
    const QString bare = file("menu95.exe", kMenu);
    // The bare menu's listing and catalogue are the reference for all the rows below, so they are
    // made first and must be usable: two empty results would compare as equal.
    const ToolRun bareEntries = zvtool({"entries", bare});
    ASSERT_EQ(bareEntries.status, 0);
    const QByteArray bareCatalogue = imported({bare});
    ASSERT_FALSE(bareCatalogue.isEmpty());

    const QByteArray plain = IsoImage({{"menu95.exe", kMenu}});
    // The same menu in five wrappings. The mode 2 row passes the .bin beside the sheet, so the
    // sector layout has to be found without a sheet's help. In the last row the menu has another
    // name, and setup.exe, which is no program despite its extension, must be passed over without
    // a message.
    const struct {
        const char* label;
        QString image;
    } rows[] = {
        {"ISO 9660, level 1 names", file("plain.iso", plain)},
        {"ISO 9660, Joliet and Rock Ridge", iso("extended.iso", {{"Menu95.exe", kMenu}}, {"-J", "-R"})},
        {"cue sheet, mode 1", binCue("mode1", plain, RawMode::Mode1)},
        {"raw sectors, mode 2 form 1",
         QFileInfo(binCue("mode2", plain, RawMode::Mode2Form1)).path() + "/mode2.bin"},
        {"menu under another name beside a program that is none",
         iso("other.iso", {{"cdmenu.exe", kMenu}, {"setup.exe", kNotAProgram}, {"readme.txt", "x"}})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const ToolRun entries = zvtool({"entries", row.image});
        EXPECT_EQ(entries.status, 0);
        // A single source with a single menu is listed without a heading, so the path does not
        // enter the output and the two can be compared directly.
        EXPECT_EQ(entries.out, bareEntries.out);
        EXPECT_EQ(entries.err, "");
        EXPECT_EQ(imported({row.image}), bareCatalogue);
    }
}

TEST_F(ZvtoolImages, SeveralAtOnceGiveWhatOneAfterAnotherGives) {
    // The sources overlap on purpose: the second repeats ZV002G of the first and the third repeats
    // ZV001A. A clash is therefore met both with the source just before and with one further back.
    const QStringList sources = {
        file("first.exe", menu({{"ZV001A", {"One"}}, {"ZV002G", {"Two"}}})),
        iso("second.iso", {{"MENU95.EXE", menu({{"ZV002G", {"Two again"}}, {"ZV003V", {"Three"}}})}},
            {"-J", "-R"}),
        binCue("third", IsoImage({{"menu95.exe", menu({{"ZV001A", {"One again"}}})}}), RawMode::Mode1),
    };
    for (const QString option : {"--replace", "--keep"}) {
        SCOPED_TRACE(option.toStdString());
        const QString atOnce = dir.filePath("at-once.zdb");
        const QString inTurn = dir.filePath("in-turn.zdb");
        // Both catalogues must be gone before the second option is tried, or the entries kept from
        // the first pass would already be there and none would be reported as imported.
        QFile::remove(atOnce);
        QFile::remove(inTurn);
        const ToolRun run = zvtool(QStringList{"import"} + sources + QStringList{atOnce, option});
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string replaced = option == "--replace" ? "replaced" : "passed over";
        // With several sources each gets a heading with its path. The word for a repeated entry
        // depends on the option: ZV002G in the second source is "replaced" with --replace and
        // "passed over" with --keep.
        EXPECT_EQ(run.out, "# " + sources[0].toStdString() + "\nZV001A\timported\nZV002G\timported\n# " +
                               sources[1].toStdString() + "\nZV002G\t" + replaced + "\nZV003V\timported\n# " +
                               sources[2].toStdString() + "\nZV001A\t" + replaced + "\n");
        for (const QString& source : sources)
            EXPECT_EQ(zvtool({"import", source, inTurn, option}).status, 0);
        // Equal bytes mean that the order of records and labels agrees too, not only the set of
        // titles.
        EXPECT_EQ(readFile(atOnce), readFile(inTurn));
    }
}

TEST_F(ZvtoolImages, TheStatusSaysWhetherEverySourceWasReadAndTwoMeansNothingSaved) {
    const QString good = file("good.exe", kMenu);
    const QString none = iso("none.iso", {{"setup.exe", kNotAProgram}});
    const QString missing = dir.filePath("missing.iso");
    // The first entry is sound and the second has "xx" where the number belongs. That stops the
    // whole import, unlike a source that cannot be read, which is skipped.
    const QString stops = file("stops.exe", menu({{"ZV009A", {"Nine"}}, {"ZVxx", {"never"}}}));
    const std::string noMenu = "zvtool: import: " + none.toStdString() + ": No menu executable found in " +
                               none.toStdString() + "\n";
    // Status 3 means that something was saved but not from every source, with the unreadable ones
    // named again in a closing line. Status 2 means that no catalogue was written. In the last row
    // the good source comes first and is still not saved, so saving has to wait until all the
    // sources are through.
    const struct {
        const char* label;
        QStringList sources;
        int status;
        std::string err;
        bool saved;
    } rows[] = {
        {"one image without menu", {none}, 2, noMenu, false},
        {"some unreadable, the others saved",
         {missing, good, none},
         3,
         "zvtool: import: " + missing.toStdString() + ": Unable to open file\n" + noMenu +
             "zvtool: import: could not be read: " + missing.toStdString() + ", " + none.toStdString() + "\n",
         true},
        {"none readable",
         {missing, none},
         2,
         "zvtool: import: " + missing.toStdString() + ": Unable to open file\n" + noMenu +
             "zvtool: import: no source could be read; nothing saved\n",
         false},
        {"a stop in a later source",
         {good, stops},
         2,
         "zvtool: import: " + stops.toStdString() + ": 'xx' is not a valid integer value; nothing saved\n",
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const QString catalogue = dir.filePath("status.zdb");
        // The rows share one file name, so the file is removed first; its presence afterwards then
        // tells about this run alone.
        QFile::remove(catalogue);
        const ToolRun run = zvtool(QStringList{"import"} + row.sources + QStringList{catalogue, "--replace"});
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.err, row.err);
        EXPECT_EQ(QFile::exists(catalogue), row.saved);
    }
}

// Hostile sheets, streams and cut images: a message and status 2 within seconds, and the held
// titles of the catalogue stay as they were (never replaced by what a made-up sector holds).
TEST_F(ZvtoolImages, HostileImagesAndStreamsLeaveTheCatalogueAsItWas) {
    // Uses the same entry name as the held menu, ZV001A, so that any part of it taken in with
    // --replace would overwrite the title "Held" and change the catalogue's bytes.
    const QByteArray replacement = menu({{"ZV001A", {"Replacement"}}});
    const QByteArray iso = IsoImage({{"menu95.exe", replacement}});
    const QString held = file("held.exe", menu({{"ZV001A", {"Held"}}}));
    file("disc.bin", RawSectors(iso, RawMode::Mode1));
    // The offset just past the menu within the plain image. Had the menu not been found, indexOf
    // would give -1 and the sum would fall below the menu's size, which the next line catches.
    const qsizetype menuEnd = iso.indexOf(replacement) + replacement.size();
    ASSERT_GT(menuEnd, replacement.size());
    // Turns that offset into one in the raw file, where each 2048 bytes of data sit in a sector of
    // 2352 after 16 bytes of sync and header, and stops 4 bytes short. For a menuEnd of 50000 that
    // is 24 whole sectors and 848 bytes: 24 * 2352 + 16 + 848 - 4 = 57308. The directory stays
    // readable, and only the end of the menu is lost.
    file("cut.bin", RawSectors(iso, RawMode::Mode1).left(menuEnd / 2048 * 2352 + 16 + menuEnd % 2048 - 4));
    const QString fifo = dir.filePath("fifo.bin");
    // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody
    // does here. The tool has to look at the kind of file before it opens it, or it would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString tracks = file("tracks.cue", CueSheetOfTracks("disc.bin", RawMode::Mode1, 102));
    const QString cut = file("cut.cue", CueSheet("cut.bin", RawMode::Mode1));
    const QString fifoSheet = file("fifo.cue", CueSheet("fifo.bin", RawMode::Mode1));
    const struct {
        const char* label;
        QString source;
        std::string message;
    } rows[] = {
        {"a sheet of 102 tracks", tracks,
         "The cue sheet " + tracks.toStdString() + " is damaged at line 200: more than 99 tracks"},
        {"a sheet whose BIN is cut inside the menu's last sector", cut,
         "Unable to read MENU95.EXE from the CD image " + cut.toStdString()},
        {"a sheet whose BIN is a FIFO", fifoSheet,
         fifo.toStdString() + ", named by the cue sheet " + fifoSheet.toStdString() +
             ", is not a regular file"},
        {"a FIFO as the source", fifo, "Unable to open file"},
    };
    const QString catalogue = dir.filePath("held.zdb");
    // The catalogue holds "Held" before any bad source is tried, so the rows test an existing
    // catalogue and not only that none is made.
    ASSERT_EQ(zvtool({"import", held, catalogue}).status, 0);
    const QByteArray before = readFile(catalogue);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // The environment is passed only to reach the third argument, a limit of 10 seconds for
        // the run.
        const ToolRun run = zvtool({"import", row.source, catalogue, "--replace"},
                                   QProcessEnvironment::systemEnvironment(), 10000);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "zvtool: import: " + row.source.toStdString() + ": " + row.message + "\n");
        EXPECT_EQ(readFile(catalogue), before);
        // Listing must refuse the source with the same message as the import; only the command's
        // name in front differs.
        const ToolRun entries =
            zvtool({"entries", row.source}, QProcessEnvironment::systemEnvironment(), 10000);
        EXPECT_EQ(entries.status, 2);
        EXPECT_EQ(entries.err, "zvtool: entries: " + row.source.toStdString() + ": " + row.message + "\n");
    }
}

// A sheet's FILE name is quoted in messages as stdout shows texts: an OSC title sequence in it
// is shown, not sent to the terminal.
TEST_F(ZvtoolImages, ASheetsFileNameIsQuotedWithItsControlCharactersEscaped) {
    const QString sheet = file("osc.cue", CueSheet(QStringLiteral("\x1b]0;owned\x07.bin"), RawMode::Mode1));
    const std::string message = ": Unable to open " + dir.filePath("\\x1B]0;owned\\x07.bin").toStdString() +
                                ", named by the cue sheet " + sheet.toStdString() + "\n";
    const ToolRun entries = zvtool({"entries", sheet});
    EXPECT_EQ(entries.status, 2);
    EXPECT_EQ(entries.err, "zvtool: entries: " + sheet.toStdString() + message);
    const ToolRun import = zvtool({"import", sheet, dir.filePath("never.zdb"), "--replace"});
    EXPECT_EQ(import.status, 2);
    EXPECT_EQ(import.err, "zvtool: import: " + sheet.toStdString() + message);
}

// Menus that inflate: entries reads of one source what import reads, 256 MiB of title text across
// the menus of an image, and stops there with the same message.
TEST_F(ZvtoolImages, EntriesStopAtTheTitleTextOfASourceAsImportDoes) {
    const QString image =
        iso("inflating.iso", {{"a.exe", InflatingMenu(2300, 60000)}, {"b.exe", InflatingMenu(2300, 59999)}});
    const QString other = file("other.exe", kMenu);
    const ToolRun import = zvtool({"import", image, dir.filePath("never.zdb"), "--replace"});
    const ToolRun entries = zvtool({"entries", image, other});
    EXPECT_EQ(import.status, 2);
    EXPECT_EQ(entries.status, 2);
    const std::string prefix = "zvtool: import: " + image.toStdString() + ": ";
    const std::string suffix = "; nothing saved\n";
    ASSERT_TRUE(import.err.starts_with(prefix + "The menu holds more than 256 MiB of title text; the import "
                                                "stopped before resource ZV"))
        << import.err;
    ASSERT_TRUE(import.err.ends_with(suffix));
    const std::string stop =
        import.err.substr(prefix.size(), import.err.size() - prefix.size() - suffix.size());
    EXPECT_EQ(entries.err, "zvtool: entries: " + image.toStdString() + ": " + stop + "\n");
    // As many entries listed as imported, in the second menu; the next source is listed whole.
    const auto entryLines = [](const std::string& out) {
        return std::count(out.begin(), out.end(), '\n') - std::count(out.begin(), out.end(), '#');
    };
    const std::string otherOut = "# " + other.toStdString() + "\n" + zvtool({"entries", other}).out;
    ASSERT_TRUE(entries.out.ends_with(otherOut));
    EXPECT_EQ(entryLines(entries.out.substr(0, entries.out.size() - otherOut.size())),
              entryLines(import.out));
    EXPECT_NE(entries.out.find("# IMAGE: B.EXE\n"), std::string::npos);
}

// Memory follows what is kept: a small image naming one menu many times imports it once.
TEST_F(ZvtoolImages, AnImageNamingOneMenuManyTimesImportsItOnce) {
    const QString image = file("amplifier.iso", AmplifyingIso(menu({{"ZV001A", {"Once"}}}), 500));
    const QString catalogue = dir.filePath("once.zdb");
    const ToolRun run = zvtool({"import", image, catalogue, "--replace"});
    EXPECT_EQ(run.status, 0) << run.err;
    // With --replace a second reading of the same menu would add a line "replaced", so the single
    // line shows that the repeated names led to one import.
    EXPECT_EQ(run.out, "ZV001A\timported\n");
}

TEST_F(ZvtoolImages, EntriesOfSeveralSourcesAndOfAnImageWithSeveralMenus) {
    const QByteArray second = menu({{"ZV005G", {"Five"}}});
    const QString bare = file("menu95.exe", kMenu);
    const QString twoMenus = iso("two.iso", {{"b.exe", second}, {"a.exe", kMenu}, {"c.exe", kNotAProgram}});
    const QString none = iso("none.iso", {{"readme.txt", "x"}});
    const std::string bareOut = zvtool({"entries", bare}).out;
    const std::string secondOut = zvtool({"entries", file("second.exe", second)}).out;

    ToolRun run = zvtool({"entries", twoMenus});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "# IMAGE: A.EXE\n" + bareOut + "# IMAGE: B.EXE\n" + secondOut);

    run = zvtool({"entries", bare, none, twoMenus});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "# " + bare.toStdString() + "\n" + bareOut + "# " + none.toStdString() + "\n# " +
                           twoMenus.toStdString() + "\n# IMAGE: A.EXE\n" + bareOut + "# IMAGE: B.EXE\n" +
                           secondOut);
    EXPECT_EQ(run.err, "zvtool: entries: " + none.toStdString() + ": No menu executable found in " +
                           none.toStdString() + "\n");

    // In JSON each entry names its source, and its menu where the image holds several.
    run = zvtool({"entries", "--format", "json", bare, twoMenus});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(
        zvtest::readBackJson(run.out, "[(e['source'].split('/')[-1], e['menu'], e['name']) for e in d]"),
        R"([["menu95.exe",null,"ZV001A"],["menu95.exe",null,"ZV001G"],["menu95.exe",null,"ZV002V"],)"
        R"(["two.iso","A.EXE","ZV001A"],["two.iso","A.EXE","ZV001G"],["two.iso","A.EXE","ZV002V"],)"
        R"(["two.iso","B.EXE","ZV005G"]])");
}

// A folder is what its menus and images give one after another in name order: no sub-folder, no
// other program or file, and a BIN that a sheet names (by its FILE line) read once, through the sheet.
TEST_F(ZvtoolImages, AFolderIsEveryMenuAndImageInItInNameOrder) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("cd/sub"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("empty"));
    const QString cd = dir.filePath("cd");
    // The sources as the folder should yield them. B-menu.exe between a-disc and c-disc means that
    // case does not count, since by bytes the capital B would come first; the extension .EXE must
    // be accepted as well. The sheet e-sheet.cue names a BIN with another base name, so only its
    // FILE line can link the two. No sheet names f-alone.bin, which makes it a source by itself.
    const QStringList inOrder = {
        file("cd/a-disc.iso", IsoImage({{"menu95.exe", menu({{"ZV001A", {"One"}}})}})),
        file("cd/B-menu.exe", menu({{"ZV002G", {"Two"}}})),
        binCue("cd/c-disc", IsoImage({{"menu95.exe", menu({{"ZV003V", {"Three"}}})}}), RawMode::Mode1),
        file("cd/d-menu.EXE", menu({{"ZV001A", {"One again"}}})),
        file("cd/e-sheet.cue", CueSheet("z-track.bin", RawMode::Mode1)),
        file("cd/f-alone.bin",
             RawSectors(IsoImage({{"menu95.exe", menu({{"ZV006V", {"Six"}}})}}), RawMode::Mode1)),
    };
    // Left out of the list above because the sheet already covers it. Read again by itself, it
    // would add ZV004G a second time, after f-alone.bin.
    file("cd/z-track.bin",
         RawSectors(IsoImage({{"menu95.exe", menu({{"ZV004G", {"Four"}}})}}), RawMode::Mode1));
    // A well-formed program that holds no menu: in a folder it is passed over silently, though
    // named as a source it would be an error.
    file("cd/setup.exe", BuildMenuExe({}));
    file("cd/readme.txt", "Not a source.");
    file("cd/sub/below.exe", menu({{"ZV009A", {"Below"}}}));
    file("cd/.hidden.exe", menu({{"ZV008A", {"Hidden"}}}));

    // Naming the six sources by hand gives the reference, headings included, so the folder must
    // report the path of each file and not its own.
    const ToolRun listed = zvtool(QStringList{"entries"} + inOrder);
    ASSERT_EQ(listed.status, 0) << listed.err;
    const ToolRun ofFolder = zvtool({"entries", cd});
    EXPECT_EQ(ofFolder.status, 0) << ofFolder.err;
    EXPECT_EQ(ofFolder.out, listed.out);

    const QString catalogue = dir.filePath("folder.zdb");
    const ToolRun run = zvtool({"import", cd, catalogue, "--replace"});
    EXPECT_EQ(run.status, 0) << run.err;
    // ZV001A comes from a-disc.iso and again from d-menu.EXE, so the word "replaced" at the fourth
    // source also proves the order of reading.
    EXPECT_EQ(run.out, "# " + inOrder[0].toStdString() + "\nZV001A\timported\n# " + inOrder[1].toStdString() +
                           "\nZV002G\timported\n# " + inOrder[2].toStdString() + "\nZV003V\timported\n# " +
                           inOrder[3].toStdString() + "\nZV001A\treplaced\n# " + inOrder[4].toStdString() +
                           "\nZV004G\timported\n# " + inOrder[5].toStdString() + "\nZV006V\timported\n");
    EXPECT_EQ(readFile(catalogue), imported(inOrder));

    // A folder beside a file, and a folder that holds nothing to read.
    const QString empty = dir.filePath("empty");
    const QString extra = file("extra.exe", menu({{"ZV005G", {"Five"}}}));
    const std::string emptyMessage = ": " + empty.toStdString() +
                                     ": No menu executable or CD image found in the folder " +
                                     empty.toStdString() + "\n";
    // The empty folder stands between two good sources, to show that what comes after it is still
    // listed.
    const ToolRun mixed = zvtool({"entries", extra, empty, cd});
    EXPECT_EQ(mixed.status, 2);
    EXPECT_EQ(mixed.err, "zvtool: entries" + emptyMessage);
    // Putting the folder's files in its place on the command line must give the same output, so a
    // folder adds no heading of its own.
    EXPECT_EQ(mixed.out, zvtool(QStringList{"entries", extra, empty} + inOrder).out);
    const ToolRun none = zvtool({"import", empty, dir.filePath("none.zdb"), "--replace"});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, "zvtool: import" + emptyMessage);
    EXPECT_FALSE(QFile::exists(dir.filePath("none.zdb")));
}

} // namespace
