// The bytes that Save and Export write for known catalogues, as checksums taken from the
// writers before the catalogue kept its texts in the file's block: a change to how records hold
// their texts must not change one byte of what is written.
#include "catalogue/Database.h"
#include "menuimport/MenuImport.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string sha256(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

void load(zv::ZVDatabase& database, const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    database.LoadFromFile(file);
}

void import(zv::ZVDatabase& database, const QString& menu) {
    zv::ImportCallbacks callbacks;
    callbacks.askUpdate = [](const QString&) { return zv::kAnswerYesToAll; };
    zv::MenuImport session(database, callbacks);
    ASSERT_TRUE(session.run(menu));
}

struct Written {
    std::string saved;
    std::string exported;
};

Written writtenBy(zv::ZVDatabase& database) {
    QByteArray saved;
    QBuffer saveBuffer(&saved);
    saveBuffer.open(QIODevice::WriteOnly);
    database.SaveToFile(saveBuffer);
    QByteArray exported;
    QBuffer exportBuffer(&exported);
    exportBuffer.open(QIODevice::WriteOnly);
    database.ExportToFile(exportBuffer);
    return {sha256(saved), sha256(exported)};
}

QString generatedCatalogue(const QTemporaryDir& folder) {
    const QString path = folder.filePath(QStringLiteral("generated.zdb"));
    QProcess zvgen;
    zvgen.start(QStringLiteral(ZV_BIN_DIR "/zvgen"), {"catalogue", "--titles", "3000", "--seed", "11", path});
    EXPECT_TRUE(zvgen.waitForFinished(60000));
    EXPECT_EQ(zvgen.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(zvgen.exitCode(), 0);
    return path;
}

TEST(WrittenBytes, SaveAndExportWriteWhatTheyAlwaysWrote) {
    QTemporaryDir folder;
    const QString sampleCatalogue = QStringLiteral(ZV_SOURCE_DIR "/examples/zelvador.zdb");
    const QString sampleMenu = QStringLiteral(ZV_SOURCE_DIR "/examples/menu95.exe");
    const QString generated = generatedCatalogue(folder);
    struct Row {
        const char* what;
        QString catalogue; // empty: start from an empty catalogue
        QString menu;      // empty: no import
        Written expected;
    };
    const Row rows[] = {
        {"sample catalogue",
         sampleCatalogue,
         {},
         {"8bd333be85c5aec7210c932b80ef573f333d9c7afc0d356ea38f70ca36e0f02c",
          "76e6549dcc42ae199b77eb4718eb732f06393926ec788e3ac263de9d69b9e9c9"}},
        {"generated catalogue",
         generated,
         {},
         {"e3de85c7e0df4d34ddd3ab2ddd09c4459489c88695ea4a1437a6a34ddb53c5a5",
          "091980003c55ba09464683b2f7c9194e3d6396411871a1ab2e6c63508043ba82"}},
        {"sample menu into an empty catalogue",
         {},
         sampleMenu,
         {"2a78d50f5e6e38933edd5f038daf30af7eea11c73708f82d30c86e65f8e33999",
          "b56ebe3cae07ddd08bb29eec1f35608003ea8be1c9efeda118436ebcbd978f25"}},
        {"sample menu replacing titles of the sample catalogue",
         sampleCatalogue,
         sampleMenu,
         {"19b76033c3d7f375f49bd38ae593d3389e701a18270c0d48203278dfd94e8426",
          "245d977a05daa4c239a5c6eac87e57e47e9d03638ca0b3b4dd59d84a0a068535"}},
        {"sample menu into the generated catalogue",
         generated,
         sampleMenu,
         {"9a729f94f7de365c5b707b2a94e85e48bf9c461a48cbaf761ef06d0785f51b81",
          "ec58dd4d66d2e0aa5f1aa90a1d293df23e12013edc40defea082ecdbf9c01521"}},
    };
    for (const Row& row : rows) {
        zv::ZVDatabase database;
        if (!row.catalogue.isEmpty())
            load(database, row.catalogue);
        if (!row.menu.isEmpty())
            import(database, row.menu);
        const Written written = writtenBy(database);
        EXPECT_EQ(written.saved, row.expected.saved) << row.what;
        EXPECT_EQ(written.exported, row.expected.exported) << row.what;
    }
}

} // namespace
