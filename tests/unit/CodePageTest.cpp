#include "catalogue/Database.h"
#include "catalogue/WriteToPath.h"
#include "unit/support/Zvtool.h"

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// zvtool in its own process, since the code page is read once per process.
zvtest::ToolRun zvtool(const QByteArray& codePage, const QStringList& args) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZELVADOR_CODEPAGE"), QString::fromLatin1(codePage));
    return zvtest::zvtool(args, environment);
}

QString catalogueOf(const QTemporaryDir& folder, const std::vector<std::string>& names) {
    zv::ZVDatabase database;
    for (const std::string& name : names) {
        auto record = std::make_unique<zv::ZVData>();
        record->SetCdNumber(1);
        record->SetName(name);
        database.AppendRecord(std::move(record));
    }
    const QString path = folder.filePath(QStringLiteral("titles.zdb"));
    zv::saveCatalogueFile(database, path);
    return path;
}

// The last tab-separated column of each line: the names of the list command.
std::string lastColumns(const std::string& lines) {
    std::string names;
    std::size_t at = 0;
    while (at < lines.size()) {
        const std::size_t end = std::min(lines.find('\n', at), lines.size());
        const std::string line = lines.substr(at, end - at);
        names += line.substr(line.rfind('\t') + 1) + '\n';
        at = end + 1;
    }
    return names;
}

struct CodePageCase {
    const char* codePage;
    // Names in that code page's bytes; the search finds those holding the needle, case ignored.
    std::vector<std::string> names;
    QString needle;
    std::string listed; // the list's names, in UTF-8
    std::string found;
};

// Multi-byte code pages are read a whole character at a time, for showing and for searching.
TEST(CodePage, MultiByteTextsAreShownAndSearchedAsCharacters) {
    const CodePageCase cases[] = {
        {"windows-1252",
         {"Caf\xe9",
          "\xc9"
          "cole",
          "Zork"},
         QStringLiteral("\u00e9"),
         "Caf\u00e9\n\u00c9cole\nZork\n",
         "Caf\u00e9\n\u00c9cole\n"},
        {"UTF-8",
         {"Caf\xc3\xa9",
          "\xc3\x89"
          "cole",
          "Zork"},
         QStringLiteral("\u00e9"),
         "Caf\u00e9\n\u00c9cole\nZork\n",
         "Caf\u00e9\n\u00c9cole\n"},
        // Two Hangul syllables each; the second pair of bytes of the first is no syllable of its own.
        {"EUC-KR",
         {"\xc7\xd1\xb1\xb9", "\xb1\xb9\xbe\xee", "Zork"},
         QStringLiteral("\uad6d"),
         "\ud55c\uad6d\n\uad6d\uc5b4\nZork\n",
         "\ud55c\uad6d\n\uad6d\uc5b4\n"},
        // A stateful code page: the escapes switch to two-byte characters and back.
        {"ISO-2022-JP",
         {"\x1b$B\x30\x21\x1b(B", "Zork"},
         QStringLiteral("\u4e9c"),
         "\u4e9c\nZork\n",
         "\u4e9c\n"},
    };
    for (const CodePageCase& page : cases) {
        SCOPED_TRACE(page.codePage);
        QTemporaryDir folder;
        const QString catalogue = catalogueOf(folder, page.names);
        const zvtest::ToolRun list = zvtool(page.codePage, {"list", catalogue});
        EXPECT_EQ(list.status, 0) << list.err;
        const std::string names = lastColumns(list.out);
        EXPECT_EQ(names, page.listed);
        const zvtest::ToolRun search = zvtool(page.codePage, {"search", catalogue, "--name", page.needle});
        EXPECT_EQ(search.status, 0) << search.err;
        EXPECT_EQ(search.out, page.found);
    }
}

struct RefusedCase {
    const char* codePage;
    std::string message;
};

// A code page that cannot hold the catalogue's texts is refused before anything is read.
TEST(CodePage, ACodePageThatCannotBeUsedIsRefusedNamingTheSetting) {
    const RefusedCase cases[] = {
        {"UTF-16", "zvtool: ZELVADOR_CODEPAGE names \"UTF-16\", a code page that does not read ASCII letters "
                   "and digits as such; the catalogue's texts need one that does\n"},
        {"IBM037", "zvtool: ZELVADOR_CODEPAGE names \"IBM037\", a code page that does not read ASCII letters "
                   "and digits as such; the catalogue's texts need one that does\n"},
        {"no-such-page", "zvtool: ZELVADOR_CODEPAGE names \"no-such-page\", a code page this system does not "
                         "know\n"},
    };
    QTemporaryDir folder;
    const QString catalogue = catalogueOf(folder, {"Zork"});
    for (const RefusedCase& refused : cases) {
        SCOPED_TRACE(refused.codePage);
        const zvtest::ToolRun run = zvtool(refused.codePage, {"list", catalogue});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, refused.message);
    }
}

} // namespace
