#pragma once

#include "catalogue/TitleFilter.h"
#include "catalogue/TitleMatch.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class CatalogueDocument;

// What the title list shows of the open catalogue, kept in this one place: the CD chosen, the
// categories let through, whether the rows are a search's hits, and the text last searched for.
// The list model and the window's check boxes follow it.
class BrowsingState : public QObject {
    Q_OBJECT

public:
    // The document must outlive the state.
    explicit BrowsingState(const CatalogueDocument& document, QObject* parent = nullptr);

    // The CD chosen; 0 for "All".
    std::int32_t cdFilter() const { return cd; }
    bool showsCategory(std::uint8_t category) const;
    // The rows are a search's hits: the category boxes are off, "Search result" on.
    bool isSearchResult() const { return searchResult; }
    const QString& searchText() const { return lastSearch; }
    void setSearchText(const QString& text) { lastSearch = text; }

    // The record index of each row, in catalogue order. Right after a start whose first screen
    // came from a kept index, this waits for the rest (CatalogueDocument::catalogue()).
    const std::vector<std::int32_t>& rows() const;
    // The record index shown in a row, or -1 outside the rows; waits as rows() for a row past the
    // first screen's records.
    std::int32_t recordAt(int row) const;
    // Without waiting: how many rows, and the record of a row as far as it is known (-1 for one
    // past the first screen's records until the rest is read), in the catalogue read so far.
    std::size_t rowCount() const { return shownRows.size(); }
    std::int32_t knownRecordAt(int row) const;

    // "All", then one entry per CD number in numeric order, then the labels that name no number.
    std::vector<std::string> selectorEntries() const;
    // The user chose this selector entry: a changed choice ends a search result and lists the CD.
    // Throws EConvertError, changing nothing, for an entry whose number does not convert.
    void chooseEntry(const std::string& entry);
    // The category boxes' ticks.
    void showCategories(bool gamesShown, bool applicationsShown, bool variousShown);
    // "Search result" was unticked: the rows of the CD and the categories again.
    void endSearchResult();
    // The rows narrowed to those whose field holds text; false, changing nothing, without a hit.
    bool narrow(SearchField field, const QString& text);
    // The rows of the CD and the categories anew.
    void rebuild();

signals:
    // Around every change of rows(): nothing reads rows in between.
    void rowsAboutToChange();
    void rowsChanged();
    // The CD, a category or the search result state changed.
    void filterChanged();
    // Another catalogue is on show, listed for "All": the selector is filled anew.
    void catalogueReplaced();
    // The rows past the first screen's records are known now; their number and the rest stayed.
    void rowsFilledIn();

private:
    // soFar: the first screen's rows, -1 past its records.
    void setRows(std::vector<std::int32_t> rows, bool soFar = false);
    void showReplacedCatalogue();
    TitleFilter filter() const;
    // The rows of the whole catalogue in place of those of the first screen.
    void fillIn() const;
    void showCompleted();

    const CatalogueDocument& document;
    std::int32_t cd = 0;
    bool games = true;
    bool applications = true;
    bool various = false;
    bool searchResult = false;
    QString lastSearch;
    // Mutable for fillIn: the rows of the first screen made whole are the same rows.
    mutable std::vector<std::int32_t> shownRows;
    // The rows are the first screen's, -1 past its records.
    mutable bool incomplete = false;
    mutable bool filledUntold = false;
    // The rows shown before the last rebuild, kept for their memory.
    std::vector<std::int32_t> spareRows;
};

} // namespace zv
