// What the title list shows, without a window: the CD, the categories, the search result.
#include "core/BrowsingState.h"
#include "catalogue/Database.h"
#include "core/CatalogueDocument.h"
#include "core/TitleListModel.h"
#include "core/support/CoreFixture.h"
#include "platform/Errors.h"

#include <QAbstractItemModelTester>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zvtest;

namespace {

// A document showing a catalogue of these titles, with the state and the list model over it.
struct Browsing {
    explicit Browsing(const std::vector<Title>& titles, const std::vector<std::string>* labels = nullptr) {
        document.replace(makeCatalogue(titles, labels));
        QObject::connect(&state, &zv::BrowsingState::rowsAboutToChange, [this] { log << "rows..."; });
        QObject::connect(&state, &zv::BrowsingState::rowsChanged, [this] { log << "rows"; });
        QObject::connect(&state, &zv::BrowsingState::filterChanged, [this] { log << "filter"; });
        QObject::connect(&state, &zv::BrowsingState::catalogueReplaced, [this] { log << "catalogue"; });
    }

    QStringList listed() const {
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row)
            names << model.index(row).data().toString();
        return names;
    }

    zv::CatalogueDocument document;
    zv::BrowsingState state{document};
    zv::TitleListModel model{document, state};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QStringList log;
};

const std::vector<Title> kTitles = {
    {.cd = 5, .category = zv::kCategoryGame, .name = "Five game"},
    {.cd = 5, .category = zv::kCategoryApplication, .name = "Five tool"},
    {.cd = 12, .category = zv::kCategoryVarious, .name = "Twelve misc"},
    {.cd = 12, .category = zv::kCategoryApplication, .name = "Twelve tool"},
    {.cd = 100, .category = zv::kCategoryApplication, .name = "Hundred tool"},
};

TEST(BrowsingState, StartsWithGamesAndApplicationsOfAllCds) {
    Browsing browsing(kTitles);
    EXPECT_EQ(browsing.state.cdFilter(), 0);
    EXPECT_FALSE(browsing.state.isSearchResult());
    EXPECT_EQ(browsing.listed(), (QStringList{"Five game", "Five tool", "Twelve tool", "Hundred tool"}));
    EXPECT_EQ(browsing.state.selectorEntries(),
              (std::vector<std::string>{"All", "Zelvador 05", "Zelvador 12", "Zelvador 100"}));
}

TEST(BrowsingState, ChoosingACdOrCategoriesListsThem) {
    Browsing browsing(kTitles);
    browsing.state.chooseEntry("Zelvador 100");
    EXPECT_EQ(browsing.state.cdFilter(), 100);
    EXPECT_EQ(browsing.listed(), QStringList{"Hundred tool"});
    browsing.state.chooseEntry("Zelvador 12");
    browsing.state.showCategories(false, false, true);
    EXPECT_EQ(browsing.listed(), QStringList{"Twelve misc"});
    EXPECT_FALSE(browsing.state.showsCategory(zv::kCategoryGame));
    EXPECT_TRUE(browsing.state.showsCategory(zv::kCategoryVarious));
    browsing.state.chooseEntry("All");
    EXPECT_EQ(browsing.state.cdFilter(), 0);
    EXPECT_EQ(browsing.listed(), QStringList{"Twelve misc"});
}

TEST(BrowsingState, ASearchNarrowsTheListedRowsUntilACdIsChosenOrItEnds) {
    Browsing browsing(kTitles);
    browsing.state.chooseEntry("Zelvador 12");
    browsing.log.clear();
    ASSERT_TRUE(browsing.state.narrow(zv::SearchField::Name, QStringLiteral("TOOL")));
    EXPECT_EQ(browsing.listed(), QStringList{"Twelve tool"});
    EXPECT_TRUE(browsing.state.isSearchResult());
    EXPECT_EQ(browsing.log, (QStringList{"rows...", "rows", "filter"}));
    // No hit, or a letter the code page lacks: nothing changes, nothing is told.
    browsing.log.clear();
    EXPECT_FALSE(browsing.state.narrow(zv::SearchField::Name, QStringLiteral("five")));
    EXPECT_FALSE(browsing.state.narrow(zv::SearchField::Name, QStringLiteral("\u4e00")));
    EXPECT_TRUE(browsing.log.isEmpty());
    EXPECT_EQ(browsing.listed(), QStringList{"Twelve tool"});
    // The same choice again is no change; another one ends the search result.
    browsing.state.chooseEntry("Zelvador 12");
    EXPECT_TRUE(browsing.state.isSearchResult());
    browsing.state.chooseEntry("Zelvador 05");
    EXPECT_FALSE(browsing.state.isSearchResult());
    EXPECT_EQ(browsing.listed(), (QStringList{"Five game", "Five tool"}));
    ASSERT_TRUE(browsing.state.narrow(zv::SearchField::Name, QStringLiteral("game")));
    browsing.state.endSearchResult();
    EXPECT_FALSE(browsing.state.isSearchResult());
    EXPECT_EQ(browsing.listed(), (QStringList{"Five game", "Five tool"}));
}

TEST(BrowsingState, AnEntryThatIsNoNumberChangesNothing) {
    const std::vector<std::string> labels = {"Zelvador 0-5"};
    Browsing browsing({{.cd = -5, .name = "Minus"}}, &labels);
    browsing.log.clear();
    EXPECT_THROW(browsing.state.chooseEntry("Zelvador 0-5"), zv::EConvertError);
    EXPECT_EQ(browsing.state.cdFilter(), 0);
    EXPECT_TRUE(browsing.log.isEmpty());
}

// Another catalogue: the old rows go before it does, the new one is listed for "All" by the
// boxes' ticks, and a search result stays one.
TEST(BrowsingState, AReplacedCatalogueIsListedForAllWithTheSameBoxes) {
    Browsing browsing(kTitles);
    browsing.state.chooseEntry("Zelvador 05");
    ASSERT_TRUE(browsing.state.narrow(zv::SearchField::Name, QStringLiteral("game")));
    QStringList rowsWhenTheOldGoes;
    QObject::connect(&browsing.document, &zv::CatalogueDocument::aboutToReplace,
                     [&] { rowsWhenTheOldGoes << QString::number(browsing.state.rows().size()); });
    browsing.log.clear();
    browsing.document.replace(makeCatalogue({{.cd = 7, .category = zv::kCategoryGame, .name = "Seven"},
                                             {.cd = 8, .category = zv::kCategoryVarious, .name = "Eight"}}));
    EXPECT_EQ(rowsWhenTheOldGoes, QStringList{"0"});
    EXPECT_EQ(browsing.log, (QStringList{"rows...", "rows", "rows...", "rows", "filter", "catalogue"}));
    EXPECT_EQ(browsing.state.cdFilter(), 0);
    EXPECT_TRUE(browsing.state.isSearchResult());
    EXPECT_EQ(browsing.listed(), QStringList{"Seven"});
}

// The list reads the catalogue as it was for the whole import, whatever the import replaces and
// drops meanwhile; it changes in one reset at the end.
TEST(BrowsingState, TheListStaysAsItWasWhileTheImportAsks) {
    QTemporaryDir folder;
    Browsing browsing({{.cd = 1, .name = "old1"}, {.cd = 50, .name = "old50"}});
    std::vector<MenuEntry> entries;
    for (int cd = 2; cd <= 9; ++cd) {
        MenuEntry entry{QStringLiteral("ZV%1A").arg(cd, 3, 10, QLatin1Char('0')), {}};
        for (int i = 0; i < 700; ++i)
            entry.titles.push_back("cd" + std::to_string(cd) + "-" + std::to_string(i));
        entries.push_back(entry);
    }
    entries.push_back({QStringLiteral("ZV001A"), {"new1"}});
    entries.push_back({QStringLiteral("ZV050A"), {"new50"}});
    const QString menu = writeMenu(folder, entries);
    std::vector<QStringList> atQuestions;
    zv::ImportCallbacks callbacks;
    callbacks.askUpdate = [&](const QString&) {
        atQuestions.push_back(browsing.listed());
        return zv::kAnswerYes;
    };
    browsing.log.clear();
    browsing.document.import({menu}, std::move(callbacks));
    ASSERT_EQ(atQuestions.size(), 2U);
    EXPECT_EQ(atQuestions[0], (QStringList{"old1", "old50"}));
    EXPECT_EQ(atQuestions[1], (QStringList{"old1", "old50"}));
    EXPECT_EQ(browsing.log, (QStringList{"rows...", "rows", "rows...", "rows", "filter", "catalogue"}));
    EXPECT_EQ(browsing.model.rowCount(), 8 * 700 + 2);
    EXPECT_TRUE(browsing.listed().contains(QStringLiteral("new50")));
    EXPECT_FALSE(browsing.listed().contains(QStringLiteral("old1")));
    EXPECT_TRUE(browsing.document.isModified());
}

} // namespace
