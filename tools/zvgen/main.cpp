// zvgen catalogue --titles N [--seed S] OUT.zdb
// zvgen menu --entries N [--titles K] [--seed S] OUT.exe
// zvgen hostile SHAPE [--small] OUT.exe
#include "Generate.h"
#include "HostileMenus.h"
#include "ImageWriter.h"

#include "catalogue/Database.h"
#include "catalogue/WriteToPath.h"
#include "platform/AtomicFile.h"
#include "platform/Errors.h"

#include <QCoreApplication>
#include <QIODevice>
#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr const char* kUsage = "usage: zvgen catalogue --titles N [--seed S] OUT.zdb\n"
                               "       zvgen menu --entries N [--titles K] [--seed S] OUT.exe\n"
                               "       zvgen hostile SHAPE [--small] OUT.exe\n"
                               "A menu's payloads are filled to near 64000 bytes unless --titles gives\n"
                               "the number of titles in each.\n"
                               "A hostile menu costs a careless reader far more than its size; SHAPE is\n"
                               "shared-payload, long-type-names, long-entry-names, empty-lines,\n"
                               "data-outside, inflating or image-amplifier (an ISO 9660 image whose root\n"
                               "names one menu many times); --small makes one under 64 KB.\n";
// The three limits are 64-bit, like the parsed values, so a number too large for an int is still
// compared whole and refused before main narrows it.
constexpr std::int64_t kMaxTitles = 100'000'000;
constexpr std::int64_t kMaxEntries = 100'000;
constexpr std::int64_t kMaxTitlesPerEntry = 30;
constexpr int kExitUsage = 2;

struct Options {
    QString kind;
    QString shape;
    bool small = false;
    // -1 stands for not given. parse refuses negative counts, so leaving the option out is a usage
    // error, while an explicit 0 is accepted.
    std::int64_t count = -1;
    // 0 also means not given, so --titles 0 asks for filled payloads just as leaving it out does.
    std::int64_t titlesPerEntry = 0;
    std::uint64_t seed = 1;
    QString output;
};

// Consumes its own copy of the arguments from the front and returns nullopt on the first mistake,
// which main answers with the usage text. A repeated number option overwrites the earlier value; a
// second output name is refused.
std::optional<Options> parse(QStringList args) {
    Options options;
    if (args.isEmpty())
        return std::nullopt;
    options.kind = args.takeFirst();
    // The shape must come right after the kind, but --small may stand before or after the output
    // name, since it is removed wherever it occurs and exactly one argument must then remain. The
    // shape itself is not checked here; hostileMenu does that.
    if (options.kind == u"hostile"_s) {
        if (args.isEmpty())
            return std::nullopt;
        options.shape = args.takeFirst();
        options.small = args.removeAll(u"--small"_s) > 0;
        if (args.size() != 1 || args.first().startsWith(u"--"_s))
            return std::nullopt;
        options.output = args.first();
        return options;
    }
    // An unknown kind also gets --entries here and is only refused by the check after the loop.
    const QString countOption = options.kind == u"catalogue"_s ? u"--titles"_s : u"--entries"_s;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        bool ok = true;
        // An option that comes last, without its value, fails the isEmpty test, falls through the
        // chain and is refused because it starts with two dashes.
        if (arg == countOption && !args.isEmpty())
            options.count = args.takeFirst().toLongLong(&ok);
        else if (options.kind == u"menu"_s && arg == u"--titles"_s && !args.isEmpty())
            options.titlesPerEntry = args.takeFirst().toLongLong(&ok);
        else if (arg == u"--seed"_s && !args.isEmpty())
            options.seed = args.takeFirst().toULongLong(&ok);
        else if (!arg.startsWith(u"--"_s) && options.output.isEmpty())
            options.output = arg;
        else
            return std::nullopt;
        // Text that is no number, such as 12x, or one too large for 64 bits clears ok.
        if (!ok)
            return std::nullopt;
    }
    const std::int64_t limit = options.kind == u"catalogue"_s ? kMaxTitles : kMaxEntries;
    // These bounds also guarantee that the int conversions in main lose nothing: at most 100000
    // entries and 30 titles in each.
    if ((options.kind != u"catalogue"_s && options.kind != u"menu"_s) || options.count < 0 ||
        options.count > limit || options.output.isEmpty() || options.titlesPerEntry < 0 ||
        options.titlesPerEntry > kMaxTitlesPerEntry)
        return std::nullopt;
    return options;
}

// The large shapes cost the reader of before gigabytes or minutes; the small ones are fuzz seeds.
std::optional<QByteArray> hostileMenu(const QString& shape, bool small) {
    using namespace zv::menuwriter;
    constexpr int kTitlesPerPayload = 4571; // 14 bytes each: 63994 bytes, just under 64000
    constexpr int kMostEntries = 65535;
    // 67108864 - 65536 = 67043328 bytes, which is 64 KiB short of 64 MiB.
    constexpr std::uint32_t kLargePayload = 64 * 1024 * 1024 - 64 * 1024;
    if (shape == u"shared-payload"_s)
        return SharedPayloadMenu(small ? 1000 : 3000, kTitlesPerPayload);
    if (shape == u"long-type-names"_s)
        return LongNamesMenu(small ? 4000 : kMostEntries, small ? 8000 : kMostEntries, false);
    if (shape == u"long-entry-names"_s)
        return LongNamesMenu(small ? 800 : kMostEntries, small ? 16000 : kMostEntries, true);
    if (shape == u"empty-lines"_s)
        return EmptyLinesMenu(small ? 60000 : kLargePayload);
    // This shape has one size, so --small changes nothing.
    if (shape == u"data-outside"_s)
        return DataOutsideMenu();
    if (shape == u"inflating"_s)
        return InflatingMenu(small ? 40 : kMostEntries, 63800);
    // The inner menu is built first and then wrapped in the image, so --small reduces both the
    // menu and the second count.
    if (shape == u"image-amplifier"_s)
        return AmplifyingIso(InflatingMenu(small ? 2 : 15, 63800), small ? 200 : 1500);
    return std::nullopt;
}

void writeMenu(const QString& path, const QByteArray& bytes) {
    zv::writeFileAtomically(path, [&](QIODevice& file) {
        // QIODevice::write returns -1 on failure or the number of bytes taken; either differs from
        // the size and becomes an error that main reports.
        if (file.write(bytes) != bytes.size())
            throw zv::ZVError(file.errorString());
    });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::optional<Options> options = parse(app.arguments().mid(1));
    if (!options) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    try {
        if (options->kind == u"hostile"_s) {
            const std::optional<QByteArray> menu = hostileMenu(options->shape, options->small);
            // An unknown shape shows up only here, before any output is written, and ends like any
            // other usage error.
            if (!menu) {
                std::fputs(kUsage, stderr);
                return kExitUsage;
            }
            writeMenu(options->output, *menu);
        } else if (options->kind == u"catalogue"_s) {
            zv::ZVDatabase database;
            zvgen::generateCatalogue(database, options->count, options->seed);
            zv::saveCatalogueFile(database, options->output);
        } else {
            writeMenu(options->output,
                      zvgen::generateMenu(int(options->count), int(options->titlesPerEntry), options->seed));
        }
    } catch (const zv::ZVError& error) {
        // Failures while generating or saving end with 1, apart from the 2 of a wrong command
        // line.
        std::fprintf(stderr, "zvgen: %s: %s\n", qPrintable(options->output), error.what());
        return 1;
    }
    return 0;
}
