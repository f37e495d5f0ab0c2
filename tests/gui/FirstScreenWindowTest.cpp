// The window started on a catalogue whose index is kept: its first screen comes from the index
// and the rest follows behind it; what the user sees at the end is what a whole read shows, with
// the selection and the details where they were.
#include "app/zelvador1.h"
#include "catalogue/Database.h"
#include "catalogue/IndexCache.h"
#include "catalogue/TitleFilter.h"
#include "core/CatalogueDocument.h"
#include "core/StartRead.h"
#include "gui/support/WindowFixture.h"

#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace zvtest;

namespace {

std::vector<Title> manyTitles(int count) {
    std::vector<Title> titles;
    for (int i = 0; i < count; ++i) {
        Title title;
        title.cd = 1 + i % 9;
        title.category = std::uint8_t(1 + i % 3);
        title.name = "Title " + std::to_string(count - i);
        title.description = "About " + std::to_string(i) + "\n";
        titles.push_back(title);
    }
    return titles;
}

TEST(FirstScreenWindow, TheWindowShowsTheWholeCatalogueWithoutAJump) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("zelvador.zdb"));
    const std::unique_ptr<zv::ZVDatabase> made = makeCatalogue(manyTitles(6000));
    writeCatalogue(*made, path);
    // A file changed a moment ago is not kept: an older one is, after a read.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    {
        zv::CatalogueDocument first;
        first.open(path);
    }
    const auto cache = zv::IndexCacheFromEnvironment();
    ASSERT_TRUE(cache);
    const QString index = zv::IndexPathIn(*cache, QFileInfo(path).canonicalFilePath());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(index); }, 10000));

    zv::ZVDatabase whole;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    whole.LoadFromFile(file);
    zv::TitleFilter start;
    start.various = false;
    const std::vector<std::int32_t> rows = zv::FilterTitles(whole, start);

    const WorkingDirectory inside(folder.path());
    const zv::StartRead startRead(QStringLiteral("zelvador.zdb"));
    const MessageBoxRecorder boxes;
    TForm1 form;
    showWindow(form);
    const Controls controls = ui(form);
    // The first screen: the count, the first title's details and the first row selected.
    const QString count = QStringLiteral("%1 of 6000 titles").arg(rows.size());
    EXPECT_EQ(controls.StatusCount->text(), count);
    EXPECT_EQ(controls.ZVDataList->currentIndex().row(), 0);
    EXPECT_EQ(controls.TxtCD->text(),
              QString::fromStdString(whole.GetItem(rows.front()).CdLabel()).trimmed());
    EXPECT_EQ(controls.RichEdit1->toPlainText().trimmed(), QStringLiteral("About %1").arg(rows.front()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.document().isComplete(); }, 10000));
    QTest::qWait(20);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(controls.StatusCount->text(), count);
    EXPECT_EQ(controls.ZVDataList->currentIndex().row(), 0);
    EXPECT_EQ(controls.RichEdit1->toPlainText().trimmed(), QStringLiteral("About %1").arg(rows.front()));
    const QStringList names = listedNames(form);
    ASSERT_EQ(names.size(), qsizetype(rows.size()));
    EXPECT_EQ(names.back().toStdString(), whole.GetItem(rows.back()).GetName().value_or(""));
}

} // namespace
