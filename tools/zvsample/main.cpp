// Writes the sample catalogue of examples/: invented titles over a few CDs, with plain and RTF
// descriptions, install scripts and some windows-1252 names.
//   zvsample [OUTPUT]   (default examples/zelvador.zdb under the current folder)

#include "catalogue/Database.h"
#include "catalogue/WriteToPath.h"
#include "platform/Errors.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr const char* kDefaultOutput = "examples/zelvador.zdb";
// A plain number instead of one of the zv category constants; the rows Readme First on CD 3 and
// Bonus Track on CD 12 carry it.
constexpr std::uint8_t kUnknownCategory = 7;

// One row of the table, filled by position, so the order of the fields must match the rows.
// Swapping two neighbours of the same type, such as memory and disc, would still compile and
// silently exchange their values. The pointers refer to string literals, which live as long as the
// program, so nothing here is owned or freed.
struct Title {
    // Rows are grouped by this number (3, 9, 10, 12, 100), but nothing in the code depends on the
    // grouping.
    std::int32_t cd;
    std::uint8_t category;
    // A hex escape takes in every hex digit that follows it. The literal with \xdf is therefore
    // closed before enkarte, because its e would otherwise be read as part of the escape. In a
    // name like Gr\xfcnwald the n is no hex digit and ends the escape by itself.
    const char* name;
    const char* subject;
    // 0 is passed on like any other value; Readme First and Clock Tower carry it.
    std::int32_t sizeMb;
    const char* publisher;
    // May be empty, as for Bonus Track, but not nullptr: makeRecord tests only the description and
    // the script for that.
    const char* os;
    // 0 in rows such as Font Sampler and Recipes, and set in the record all the same.
    std::int32_t memory;
    // 1 in nearly all rows; Racer 3D and Golf Weekend have 2 and Drivers Collection has 3.
    std::int32_t disc;
    // Either plain text or RTF, told apart here only by the opening {\rtf1 of the text itself, as
    // there is no separate flag. Wallpaper Pack is the one row without a description, and Golf
    // Weekend has one without a closing line feed.
    const char* description; // nullptr: none
    // One command on each line, each closed by a line feed. Backslashes are doubled for the C++
    // literal, so the record receives c:\quill with a single one.
    const char* script;      // nullptr: none
};

// One-letter names keep the category column of the table narrow.
constexpr std::uint8_t A = zv::kCategoryApplication;
constexpr std::uint8_t G = zv::kCategoryGame;
constexpr std::uint8_t V = zv::kCategoryVarious;

// Texts are windows-1252 bytes; lines end with a line feed, as the menu import builds them.
const Title kTitles[] = {
    {3, A, "Quill Writer 2", "Word processor", 6, "Brightpen Software", "Windows 3.1", 4, 1,
     "A small word processor with spelling check.\nOpens and saves plain text and its own format.\n",
     "copy quill\\*.* c:\\quill\nrun c:\\quill\\setup.exe\n"},
    {3, A, "Tally Ledger", "Accounting", 3, "Numbersmith", "DOS", 1, 1, "Household accounts in one window.\n",
     nullptr},
    {3, G, "Moon Lander Deluxe", "Arcade", 2, "Orbit Games", "DOS", 1, 1,
     "Land on the moon before the fuel runs out.\nKeyboard or joystick.\n", "run lander.exe\n"},
    {3, G, "Caf\xe9 Chess", "Board game", 1, "Pawnworks", "Windows 3.1", 2, 1,
     "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue192;}\n"
     "\\f0\\fs20 Chess against the computer in a \\b little caf\\'e9\\b0 .\\par\n"
     "\\cf1 Ten levels\\cf0 , from \\i beginner\\i0  to master.\\par\n}\n",
     nullptr},
    {3, V, "Font Sampler", "Fonts", 4, "Letterbox", "Windows 3.1", 0, 1,
     "Forty free fonts with a sample sheet.\n", nullptr},
    {3, kUnknownCategory, "Readme First", "Information", 0, "Zelvador Team", "DOS", 0, 1,
     "What is on this CD and how to start the menu.\n", nullptr},
    {9, A, "Pixel Paint", "Graphics", 12, "Canvas Labs", "Windows 95", 8, 1,
     "{\\rtf1\\ansi{\\colortbl;\\red192\\green0\\blue0;}\n"
     "\\b Pixel Paint\\b0  draws, fills and zooms.\\par\n"
     "\\cf1\\i New:\\i0\\cf0  layers and a palette editor.\\par\n}\n",
     "copy paint\\*.* c:\\paint\nrun c:\\paint\\install.exe\n"},
    {9, A, "Archive Master", "Compression", 1, "Squeeze & Co", "Windows 95", 4, 1,
     "Packs and unpacks the common archive formats.\n", nullptr},
    {9, A,
     "m\xfc"
     "sli Notes",
     "Notes", 1, "Gr\xfcnwald Soft", "Windows 95", 4, 1, "Sticky notes on the desktop.\n", nullptr},
    {9, G, "Zork Tribute", "Adventure", 2, "Lantern Fan Club", "DOS", 1, 1,
     "A text adventure in the old style.\nType your commands; the parser knows 600 words.\n", nullptr},
    {9, G, "abc Blocks", "Puzzle", 1, "Tiny Toys", "Windows 95", 4, 1, "Stack the letter blocks.\n", nullptr},
    {9, G, "Racer 3D", "Racing", 24, "Fastlane", "Windows 95", 16, 2,
     "Six tracks, three cars, one winner.\nNeeds a 3D card for the best look.\n",
     "run setup.exe /s\nrun racer.exe\n"},
    {9, V, "Wallpaper Pack", "Images", 15, "Zelvador Team", "Windows 95", 0, 1, nullptr, nullptr},
    {10, A,
     "Stra\xdf"
     "enkarte",
     "Maps", 30, "Wegweiser Verlag", "Windows 95", 8, 1,
     "Road maps of the cities, with a route planner.\nStreet index included.\n", nullptr},
    {10, A, "Disk Doctor", "Utilities", 2, "Helix Tools", "Windows 95", 4, 1,
     "Checks and repairs floppy and hard disks.\n", "run ddsetup.exe\n"},
    {10, A, "Clock Tower", "Desktop", 0, "Tick Labs", "Windows 95", 0, 1, "A clock for the task bar.\n",
     nullptr},
    {10, G, "Dungeon of Doom", "Role play", 8, "Dark Corner", "DOS", 4, 1,
     "{\\rtf1\\ansi\n\\b Explore\\b0  forty levels, \\i fight\\i0  two hundred monsters.\\par\n}\n",
     "copy doom\\*.* c:\\games\\doom\n"},
    {10, G, "Solitaire Plus", "Cards", 1, "Tiny Toys", "Windows 3.1", 2, 1, "Twelve card games in one.\n",
     nullptr},
    {10, V, "Sound Effects", "Sounds", 9, "Noisy Box", "Windows 95", 0, 1,
     "Three hundred short sounds in WAV format.\n", nullptr},
    {10, V, "Shareware Catalog", "Information", 1, "Zelvador Team", "Windows 95", 0, 1,
     "The list of every program on this CD\nwith its price and where to register.\n", nullptr},
    {12, A, "Web Wanderer", "Internet", 5, "Netfarer", "Windows 95", 8, 1,
     "A browser for the World Wide Web.\nNeeds a modem or a network.\n", "run wwsetup.exe\n"},
    {12, A, "Mail Courier", "Internet", 2, "Netfarer", "Windows 95", 8, 1, "E-mail with address book.\n",
     nullptr},
    {12, A, "Photo Album", "Graphics", 7, "Canvas Labs", "Windows 95", 8, 1,
     "{\\rtf1\\ansi{\\colortbl;\\red0\\green128\\blue0;}\n"
     "Sort your pictures into \\cf1 albums\\cf0 .\\par\n\\b Prints\\b0  contact sheets.\\par\n}\n",
     nullptr},
    {12, G, "\xc9toile Fighter", "Shooter", 18, "Orbit Games", "Windows 95", 16, 1,
     "Defend the star base.\nTwo players on one keyboard.\n", "run setup.exe\n"},
    {12, G, "Pinball Palace", "Pinball", 6, "Flipper Works", "Windows 95", 8, 1, "Four tables.\n", nullptr},
    {12, G, "Golf Weekend", "Sports", 11, "Green Tee", "Windows 95", 8, 2, "Eighteen holes", nullptr},
    {12, V, "Recipes", "Cooking", 3, "Kitchen Press", "Windows 95", 0, 1,
     "Five hundred recipes, from soup to cake.\n", nullptr},
    {12, kUnknownCategory, "Bonus Track", "Music", 40, "Zelvador Team", "", 0, 1,
     "An audio track; play it in a CD player.\n", nullptr},
    {100, A, "Type Tutor", "Education", 2, "Keystroke", "Windows 98", 16, 1,
     "Learn to type with ten fingers.\nLessons, tests and a speed game.\n", nullptr},
    {100, A, "Family Tree", "Genealogy", 6, "Roots & Branches", "Windows 98", 16, 1,
     "Records ancestors and prints charts.\n", "run ftsetup.exe\n"},
    {100, G, "Space Miner", "Strategy", 14, "Orbit Games", "Windows 98", 32, 1,
     "Build mines on the asteroids and trade the ore.\n", nullptr},
    {100, G, "Word Duel", "Puzzle", 1, "Tiny Toys", "Windows 98", 8, 1,
     "{\\rtf1\\ansi \\i Two players\\i0 , \\b one board\\b0 .\\par\n}\n", nullptr},
    {100, V, "Screen Savers", "Desktop", 5, "Dream Pixels", "Windows 98", 0, 1,
     "Aquarium, fireworks and a starfield.\n", nullptr},
    {100, V, "Drivers Collection", "Drivers", 20, "Zelvador Team", "Windows 98", 0, 3,
     "Drivers for sound cards, video cards and modems.\nSee the folder of each maker.\n", nullptr},
};

// Builds a new record from one row and hands its ownership to the caller, which moves it on into
// the database. The row itself is left unchanged.
std::unique_ptr<zv::ZVData> makeRecord(const Title& t) {
    auto record = std::make_unique<zv::ZVData>();
    record->SetCdNumber(t.cd);
    record->SetCategory(t.category);
    record->SetName(t.name);
    record->SetSubject(t.subject);
    record->SetSizeMb(t.sizeMb);
    record->SetPublisher(t.publisher);
    record->SetOs(t.os);
    record->SetMemory(t.memory);
    record->SetDisc(t.disc);
    // A missing text skips its setter, so the record keeps the state it was created with, and no
    // null pointer reaches the setter. Tally Ledger sets only the description, Wallpaper Pack
    // neither.
    if (t.description)
        record->SetDescription(t.description);
    if (t.script)
        record->SetScript(t.script);
    return record;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // A single argument that starts with a dash is taken for an option, and there are none, so
    // --help prints the usage instead of creating a file of that name.
    if (args.size() > 1 || (args.size() == 1 && args[0].startsWith(u"-"_s))) {
        std::fputs("usage: zvsample [OUTPUT]\n", stderr);
        return 2;
    }
    // The default is relative, so without an argument the tool has to be started in the folder
    // that contains examples.
    const QString output = args.isEmpty() ? QString::fromLatin1(kDefaultOutput) : args[0];
    zv::ZVDatabase database;
    for (const Title& title : kTitles) {
        auto record = makeRecord(title);
        // The label is fetched before the move, because afterwards record is null and can't be
        // asked.
        const std::string label = record->CdLabel();
        database.AppendRecord(std::move(record));
        // Runs once for each title, not once for each CD: the six titles of CD 3 make six calls.
        database.AddCdLabel(label);
    }
    // As after an import: the window shows titles in name order.
    database.SortByName();
    try {
        zv::saveCatalogueFile(database, output);
    } catch (const zv::ZVError& error) {
        // A failed save ends with 2, the same code as a wrong command line, so a calling script
        // can tell only success from failure; the message on stderr gives the reason.
        std::fprintf(stderr, "zvsample: cannot write %s: %s\n", qPrintable(output), error.what());
        return 2;
    }
    // Reached only after the save has returned without an error. The count comes from the
    // database, not from the table.
    std::printf("%s: %d titles\n", qPrintable(output), database.GetCount());
    return 0;
}
