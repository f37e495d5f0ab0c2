// The overview of the collection without a window: the CDs held, the numbers missing, the titles
// on several CDs, and bringing a CD or a title into the title list.
#include "catalogue/Database.h"
#include "core/BrowsingState.h"
#include "core/CatalogueDocument.h"
#include "core/DuplicateTitlesModel.h"
#include "core/HeldCdsModel.h"
#include "core/ShowInList.h"
#include "core/TitleListModel.h"
#include "core/support/CoreFixture.h"

#include <QAbstractItemModelTester>
#include <QStringList>
#include <gtest/gtest.h>

using namespace zvtest;

namespace {

using Fatal = QAbstractItemModelTester::FailureReportingMode;

// Each row of a model as its cells' texts joined by "|".
QStringList rowsOf(const QAbstractItemModel& model) {
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(row, column).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

struct Overview {
    explicit Overview(const std::vector<Title>& titles, const std::vector<std::string>* labels = nullptr) {
        document.replace(makeCatalogue(titles, labels));
    }

    zv::CatalogueDocument document;
    zv::HeldCdsModel held{document};
    zv::DuplicateTitlesModel duplicates{document};
    QAbstractItemModelTester heldTester{&held, Fatal::Fatal};
    QAbstractItemModelTester duplicatesTester{&duplicates, Fatal::Fatal};
};

const std::vector<Title> kTitles = {
    {.cd = 12, .category = zv::kCategoryGame, .name = "Disk Doctor"},
    {.cd = 3, .category = zv::kCategoryApplication, .name = "disk doctor"},
    {.cd = 3, .category = zv::kCategoryApplication, .name = "Zip Tool"},
    {.cd = 3, .category = zv::kCategoryGame, .name = "DISK DOCTOR"},
    {.cd = 7, .category = zv::kCategoryVarious, .name = "Zip tool"},
    {.cd = 12, .category = 0, .name = "Odd one"},
    {.cd = 1, .category = zv::kCategoryVarious, .name = "Alone"},
};

TEST(HeldCdsModel, OneRowPerCdInNumberOrderWithItsTitlesPerCategoryAndTheGaps) {
    const Overview overview(kTitles);
    EXPECT_EQ(rowsOf(overview.held),
              (QStringList{"1|0|0|1|0|1", "3|2|1|0|0|3", "7|0|0|1|0|1", "12|0|1|0|1|2"}));
    EXPECT_EQ(overview.held.headerData(zv::HeldCdsModel::Other, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Other"));
    EXPECT_EQ(overview.held.missingText(), QStringLiteral("2, 4-6, 8-11"));
    EXPECT_EQ(overview.held.cdAt(3), 12);
    EXPECT_EQ(overview.held.cdAt(4), std::nullopt);
    EXPECT_EQ(overview.held.cdAt(-1), std::nullopt);
}

TEST(HeldCdsModel, MissingIsNoneWithoutAGapAndCountedPastItsLimit) {
    EXPECT_EQ(Overview({}).held.missingText(), QStringLiteral("none"));
    EXPECT_EQ(Overview({{.cd = 4}, {.cd = 5}, {.cd = 4}}).held.missingText(), QStringLiteral("none"));
    // Every other CD: a gap after each but the last.
    std::vector<Title> sparse;
    const int gaps = int(zv::HeldCdsModel::kMostMissingShown) + 2;
    for (int i = 0; i <= gaps; ++i)
        sparse.push_back({.cd = 2 * i + 1});
    const QString text = Overview(sparse).held.missingText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("2, 4, 6, "))) << text.left(40).toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(", 2000 and 2 more"))) << text.right(40).toStdString();
}

TEST(DuplicateTitlesModel, OneRowPerCdOfEachNameOnSeveralCdsCaseIgnored) {
    const Overview overview(kTitles);
    // Disk Doctor's first title on CD 3 is "disk doctor"; the second one there counts once.
    EXPECT_EQ(rowsOf(overview.duplicates), (QStringList{"disk doctor|3|Application", "Disk Doctor|12|Game",
                                                        "Zip Tool|3|Application", "Zip tool|7|Various"}));
    EXPECT_EQ(overview.duplicates.nameCount(), 2U);
    EXPECT_EQ(overview.duplicates.recordAt(0), 1);
    EXPECT_EQ(overview.duplicates.recordAt(3), 4);
    EXPECT_EQ(overview.duplicates.recordAt(4), -1);
    EXPECT_EQ(Overview({{.cd = 1, .name = "Same"}, {.cd = 1, .name = "same"}}).duplicates.rowCount(), 0);
}

TEST(CdOverviewModels, FollowTheCatalogueAsItIsReplacedReadingNothingOfTheOldOneMeanwhile) {
    Overview overview(kTitles);
    QStringList log;
    QObject::connect(&overview.document, &zv::CatalogueDocument::aboutToReplace, [&] {
        log << QStringLiteral("about %1 %2")
                   .arg(overview.held.rowCount())
                   .arg(overview.duplicates.rowCount());
    });
    QObject::connect(&overview.held, &QAbstractItemModel::modelReset, [&] { log << QStringLiteral("held"); });
    QObject::connect(&overview.duplicates, &QAbstractItemModel::modelReset,
                     [&] { log << QStringLiteral("duplicates"); });
    overview.document.replace(makeCatalogue({{.cd = 20, .name = "A"}, {.cd = 22, .name = "a"}}));
    EXPECT_EQ(log, (QStringList{"about 0 0", "held", "duplicates"}));
    EXPECT_EQ(rowsOf(overview.held), (QStringList{"20|1|0|0|0|1", "22|1|0|0|0|1"}));
    EXPECT_EQ(overview.held.missingText(), QStringLiteral("21"));
    EXPECT_EQ(rowsOf(overview.duplicates), (QStringList{"A|20|Application", "a|22|Application"}));
}

// A document's list: the browsing state and the model the window shows.
struct Listing {
    explicit Listing(const std::vector<Title>& titles, const std::vector<std::string>* labels = nullptr) {
        document.replace(makeCatalogue(titles, labels));
    }

    QString selected(const zv::ListPlace& place) const { return model.index(place.row).data().toString(); }

    zv::CatalogueDocument document;
    zv::BrowsingState state{document};
    zv::TitleListModel model{document, state};
};

TEST(ShowInList, ACdIsChosenByItsEntryEndingASearchResult) {
    struct Case {
        const char* what;
        std::int32_t cd;
        std::vector<std::string> labels;
        std::string entry;
        std::int32_t filter;
    };
    const Case cases[] = {
        {"an entry with a leading zero", 3, {"Zelvador 03", "Zelvador 7"}, "Zelvador 03", 3},
        {"an entry without", 7, {"Zelvador 03", "Zelvador 7"}, "Zelvador 7", 7},
        {"no entry: all CDs", 7, {"Zelvador 03"}, "All", 0},
        {"a label that is no number is passed over", 7, {"Zelvador x7", "Zelvador 007"}, "Zelvador 007", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Listing listing({{.cd = 3, .name = "Three"}, {.cd = 7, .name = "Seven"}}, &c.labels);
        ASSERT_TRUE(listing.state.narrow(zv::SearchField::Name, QStringLiteral("Three")));
        const zv::ListPlace place = zv::ShowCdInList(listing.state, c.cd);
        EXPECT_EQ(place.entry, c.entry);
        EXPECT_EQ(place.row, -1);
        EXPECT_EQ(listing.state.cdFilter(), c.filter);
        EXPECT_FALSE(listing.state.isSearchResult());
    }
    // The CD already chosen, in a search result: the result ends all the same.
    Listing listing({{.cd = 3, .name = "Three"}, {.cd = 3, .name = "Tree"}});
    listing.state.chooseEntry("Zelvador 03");
    ASSERT_TRUE(listing.state.narrow(zv::SearchField::Name, QStringLiteral("Three")));
    zv::ShowCdInList(listing.state, 3);
    EXPECT_FALSE(listing.state.isSearchResult());
    EXPECT_EQ(listing.model.rowCount(), 2);
}

TEST(ShowInList, ATitleIsListedOnItsCdWithItsCategoryTicked) {
    Listing listing(kTitles);
    listing.state.showCategories(false, true, false);
    // A game of CD 3, behind its unticked box: Games ticked, Various left as it was.
    zv::ListPlace place = zv::ShowTitleInList(listing.state, listing.document.catalogue(), 3);
    EXPECT_EQ(place.entry, "Zelvador 03");
    EXPECT_EQ(listing.selected(place), QStringLiteral("DISK DOCTOR"));
    EXPECT_TRUE(listing.state.showsCategory(zv::kCategoryGame));
    EXPECT_FALSE(listing.state.showsCategory(zv::kCategoryVarious));
    EXPECT_EQ(listing.model.rowCount(), 3);
    // A category of no box is always listed.
    place = zv::ShowTitleInList(listing.state, listing.document.catalogue(), 5);
    EXPECT_EQ(listing.selected(place), QStringLiteral("Odd one"));
    place = zv::ShowTitleInList(listing.state, listing.document.catalogue(), 4);
    EXPECT_EQ(listing.selected(place), QStringLiteral("Zip tool"));
    EXPECT_TRUE(listing.state.showsCategory(zv::kCategoryVarious));
    EXPECT_TRUE(listing.state.showsCategory(zv::kCategoryApplication));
}

TEST(ShowInList, ARecordTheCatalogueLacksChangesNothing) {
    Listing listing(kTitles);
    listing.state.chooseEntry("Zelvador 07");
    for (const std::int32_t record : {-1, 7, 1 << 30}) {
        const zv::ListPlace place = zv::ShowTitleInList(listing.state, listing.document.catalogue(), record);
        EXPECT_EQ(place.row, -1);
        EXPECT_TRUE(place.entry.empty());
        EXPECT_EQ(listing.state.cdFilter(), 7);
    }
}

} // namespace
