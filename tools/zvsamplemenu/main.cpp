// Writes examples/menu95.exe: a small menu executable with invented titles of CDs 10, 14 and 15.
// CD 10 is in the sample catalogue too, so importing it there brings up the update question.
#include "MenuWriter.h"

#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <QIODevice>
#include <cstdio>

using namespace Qt::StringLiterals;

using namespace zv::menuwriter;

namespace {

// Size and memory are text as well, because they go into the menu lines exactly as given here.
// Each element of description and script becomes one line.
struct Title {
    QByteArray name, subject, size, publisher, os, memory;
    QList<QByteArray> description;
    QList<QByteArray> script;
};

// Turns one title into tagged lines. The tags are padded to four characters before the colon,
// hence the blanks in OS and MEM. Marble Meadow gives 14 lines: six fields, four for the script
// and four for the description.
QList<QByteArray> titleLines(const Title& title) {
    QList<QByteArray> lines = {"NAME:" + title.name,      "TYPE:" + title.subject, "SIZE:" + title.size,
                               "PUBL:" + title.publisher, "OS  :" + title.os,      "MEM :" + title.memory};
    // A title without a script gets no ZVSL block at all, while the DESC block is written even for
    // an empty description.
    if (!title.script.isEmpty()) {
        lines << "ZVSL:";
        lines << title.script;
        lines << "<END>";
    }
    lines << "DESC:";
    lines << title.description;
    lines << "<END>";
    return lines;
}

// Puts the note and the lines of all titles into one list and makes a single payload of it; the
// two games of CD 10 give 4 + 14 + 9 = 27 lines.
QByteArray menuData(const QList<Title>& titles) {
    // A real menu starts with a note that is no title; the import drops it.
    QList<QByteArray> lines = {"NAME:Note! Read this first", "DESC:", "Titles marked * need a sound card.",
                               "<END>"};
    for (const Title& title : titles)
        lines << titleLines(title);
    return PayloadFromLines(lines);
}

// Each list becomes one entry, named by a three-digit CD number and a category letter, so ZV010G
// holds the games of CD 10. ZV010A is stored as it is and the other title entries are compressed,
// which puts both forms into the sample.
std::vector<ResourceNode> sampleEntries() {
    const QList<Title> cd10Games = {
        {"Marble Meadow",
         "Puzzle",
         "4",
         "Little Lantern Software",
         "Win95",
         "8",
         {"Roll the marble home across forty meadows.", "Each meadow hides a shortcut."},
         {"copy marble\\*.* c:\\games\\marble", "c:\\games\\marble\\setup.exe"}},
        {"Starship Quartermaster",
         "Strategy",
         "17",
         "Orbitwise",
         "Win95",
         "16",
         {"Keep a starship's crew fed and fuelled on the long way out.*"},
         {}},
    };
    const QList<Title> cd10Applications = {
        {"Ledgerly 2",
         "Finance",
         "6",
         "Tallow & Finch",
         "Win3.1/Win95",
         "4",
         {"A household ledger with monthly charts.", "Imports bank statements in CSV."},
         {"d:\\apps\\ledgerly\\install.exe"}},
    };
    const QList<Title> cd14Various = {
        {"Tidepool Screensaver",
         "Screen saver",
         "2",
         "Driftwood Media",
         "Win95",
         "4",
         {"Crabs and anemones in a calm rock pool."},
         {}},
        {"Font Parade 300",
         "Fonts",
         "11",
         "Kerning Kollective",
         "Win3.1",
         "4",
         {"Three hundred display fonts for titles and posters."},
         {}},
    };
    const QList<Title> cd15Games = {
        {"Brick Orchard",
         "Arcade",
         "3",
         "Pebblestone",
         "DOS",
         "4",
         {"Knock the apples out of the brick trees.", "Two players on one keyboard."},
         {"copy d:\\games\\brick\\*.* c:\\brick"}},
    };
    return {
        MenuEntryNode(u"ZV010G"_s, ZlibCompress(menuData(cd10Games))),
        MenuEntryNode(u"ZV010A"_s, menuData(cd10Applications)),
        MenuEntryNode(u"ZV014V"_s, ZlibCompress(menuData(cd14Various))),
        MenuEntryNode(u"ZV015G"_s, ZlibCompress(menuData(cd15Games))),
        // The menu's own settings; no titles.
        MenuEntryNode(u"ZVINFO"_s, PayloadFromLines({"TITLE:Zelvador menu"})),
    };
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The list includes the program name, so 2 means exactly one argument.
    if (app.arguments().size() != 2) {
        std::fputs("usage: zvsamplemenu OUTPUT.exe\n", stderr);
        return 2;
    }
    PeLayout layout;
    // The section has to be added before BuildMenuExe is called with the layout.
    layout.sectionsBefore.push_back({".text", 0x1000, QByteArray(16, char(0xC3)), std::nullopt});
    // The whole executable is built in memory first, so the output is not opened until its bytes
    // are complete.
    const QByteArray exe = BuildMenuExe({TitleDataType(sampleEntries())}, layout);
    try {
        zv::writeFileAtomically(app.arguments().at(1), [&](QIODevice& out) {
            // A short or failed write becomes an exception, which leaves writeFileAtomically and
            // is reported below with exit code 2.
            if (out.write(exe) != exe.size())
                throw zv::ZVError(out.errorString());
        });
    } catch (const zv::ZVError& error) {
        std::fprintf(stderr, "zvsamplemenu: %s\n", error.what());
        return 2;
    }
    return 0;
}
