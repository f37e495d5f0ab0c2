// The generator behind the benchmarks: the same seed gives the same bytes, and what it writes
// reads back as a catalogue or imports as a menu.
#include "catalogue/Database.h"
#include "menuimport/MenuImport.h"
#include "unit/support/Files.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives the exit code of the generator, or -1 when it does not start, runs past 60 seconds or
// crashes. As the tests compare with 0 and 2, a crash can pass neither for a success nor for a
// refusal.
int runZvgen(const QStringList& args) {
    QProcess tool;
    tool.start(QStringLiteral(ZV_BIN_DIR "/zvgen"), args);
    if (!tool.waitForFinished(60000))
        return -1;
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

TEST(Zvgen, CatalogueIsDeterministicAndReadsBack) {
    QTemporaryDir folder;
    const QString first = folder.filePath("a.zdb");
    const QString second = folder.filePath("b.zdb");
    const QString other = folder.filePath("c.zdb");
    // Two files from seed 5 and one from seed 6: the first pair must agree byte for byte, and the
    // third must differ, or a generator that ignored its seed would pass.
    ASSERT_EQ(runZvgen({"catalogue", "--titles", "300", "--seed", "5", first}), 0);
    ASSERT_EQ(runZvgen({"catalogue", "--titles", "300", "--seed", "5", second}), 0);
    ASSERT_EQ(runZvgen({"catalogue", "--titles", "300", "--seed", "6", other}), 0);
    EXPECT_EQ(zvtest::fileBytes(first), zvtest::fileBytes(second));
    EXPECT_NE(zvtest::fileBytes(first), zvtest::fileBytes(other));

    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    zv::ZVDatabase database;
    database.LoadFromFile(file);
    ASSERT_EQ(database.GetCount(), 300);
    int withScript = 0;
    for (int i = 0; i < database.GetCount(); ++i) {
        const zv::ZVData& title = database.GetItem(i);
        ASSERT_TRUE(title.GetName());
        EXPECT_GE(title.GetName()->size(), 5u);
        EXPECT_LE(title.GetName()->size(), 60u);
        ASSERT_TRUE(title.GetDescription());
        EXPECT_GE(title.GetDescription()->size(), 100u);
        withScript += title.GetScript() ? 1 : 0;
    }
    // Scripts are optional, so the 300 titles must hold at least one with a script and at least
    // one without.
    EXPECT_GT(withScript, 0);
    EXPECT_LT(withScript, 300);
}

TEST(Zvgen, MenuImportsItsTitles) {
    QTemporaryDir folder;
    const QString menu = folder.filePath("menu95.exe");
    ASSERT_EQ(runZvgen({"menu", "--entries", "6", "--titles", "4", "--seed", "3", menu}), 0);
    zv::ZVDatabase database;
    zv::MenuImport import(database, zv::ImportCallbacks{});
    ASSERT_TRUE(import.run(menu));
    // Six entries of four titles make 24 records, so no title may be dropped or merged on import.
    EXPECT_EQ(database.GetCount(), 6 * 4);
    EXPECT_EQ(database.GetCdLabels(), (std::vector<std::string>{"Zelvador 1", "Zelvador 2"}));
}

TEST(Zvgen, RefusesBadUsage) {
    QTemporaryDir folder;
    const QString out = folder.filePath("out");
    // Each row breaks one rule of the command line, and each must end with status 2.
    for (const QStringList& args :
         {QStringList{}, QStringList{"catalogue", out}, QStringList{"catalogue", "--titles", "x", out},
          QStringList{"catalogue", "--titles", "-1", out}, QStringList{"menu", "--titles", "3", out},
          QStringList{"menu", "--entries", "2", "--titles", "99", out},
          QStringList{"picture", "--titles", "2", out}, QStringList{"catalogue", "--titles", "2"}})
        EXPECT_EQ(runZvgen(args), 2) << args.join(' ').toStdString();
    // Checked once after all the rows: a refused run must not leave even an empty output file
    // behind.
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
