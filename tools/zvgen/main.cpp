// zvgen catalogue --titles N [--seed S] OUT.zdb
// zvgen menu --entries N [--titles K] [--seed S] OUT.exe
#include "Generate.h"

#include "catalogue/CatalogueStore.h"
#include "catalogue/Database.h"
#include "platform/Errors.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <cstdio>
#include <optional>

namespace {

constexpr const char* kUsage = "usage: zvgen catalogue --titles N [--seed S] OUT.zdb\n"
                               "       zvgen menu --entries N [--titles K] [--seed S] OUT.exe\n"
                               "A menu's payloads are filled to near 64000 bytes unless --titles gives\n"
                               "the number of titles in each.\n";
constexpr std::int64_t kMaxTitles = 100'000'000;
constexpr std::int64_t kMaxEntries = 100'000;
constexpr std::int64_t kMaxTitlesPerEntry = 30;
constexpr int kExitUsage = 2;

struct Options {
    QString kind;
    std::int64_t count = -1;
    std::int64_t titlesPerEntry = 0;
    std::uint64_t seed = 1;
    QString output;
};

std::optional<Options> parse(QStringList args) {
    Options options;
    if (args.isEmpty())
        return std::nullopt;
    options.kind = args.takeFirst();
    const QString countOption = options.kind == "catalogue" ? "--titles" : "--entries";
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        bool ok = true;
        if (arg == countOption && !args.isEmpty())
            options.count = args.takeFirst().toLongLong(&ok);
        else if (options.kind == "menu" && arg == "--titles" && !args.isEmpty())
            options.titlesPerEntry = args.takeFirst().toLongLong(&ok);
        else if (arg == "--seed" && !args.isEmpty())
            options.seed = args.takeFirst().toULongLong(&ok);
        else if (!arg.startsWith("--") && options.output.isEmpty())
            options.output = arg;
        else
            return std::nullopt;
        if (!ok)
            return std::nullopt;
    }
    const std::int64_t limit = options.kind == "catalogue" ? kMaxTitles : kMaxEntries;
    if ((options.kind != "catalogue" && options.kind != "menu") || options.count < 0 ||
        options.count > limit || options.output.isEmpty() || options.titlesPerEntry < 0 ||
        options.titlesPerEntry > kMaxTitlesPerEntry)
        return std::nullopt;
    return options;
}

void writeMenu(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw zv::ZVError(file.errorString());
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
        if (options->kind == "catalogue") {
            zv::ZVDatabase database;
            zvgen::generateCatalogue(database, options->count, options->seed);
            zv::saveCatalogueFile(database, options->output);
        } else {
            writeMenu(options->output,
                      zvgen::generateMenu(int(options->count), int(options->titlesPerEntry), options->seed));
        }
    } catch (const zv::ZVError& error) {
        std::fprintf(stderr, "zvgen: %s: %s\n", qPrintable(options->output), error.what());
        return 1;
    }
    return 0;
}
