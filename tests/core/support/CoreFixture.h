#pragma once

// What tests of the core and of the window share: small catalogues and menus made in the test.

#include "catalogue/Category.h"

#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace zv {
class ZVDatabase;
} // namespace zv

namespace zvtest {

// Switches the working directory for one test and back.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const QString& path);
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    QString previous;
};

// One title for a test catalogue; absent texts stay absent.
struct Title {
    std::int32_t cd = 1;
    std::uint8_t category = zv::kCategoryApplication;
    std::optional<std::string> name{};
    std::optional<std::string> subject{};
    std::int32_t sizeMb = 0;
    std::optional<std::string> publisher{};
    std::optional<std::string> description{};
    std::optional<std::string> script{};
    std::int32_t disc = 1;
};

// A catalogue of those titles; each title's CdLabel is added unless labels are given.
std::unique_ptr<zv::ZVDatabase> makeCatalogue(const std::vector<Title>& titles,
                                              const std::vector<std::string>* labels = nullptr);

// Writes the catalogue as a catalogue file at path.
void writeCatalogue(const zv::ZVDatabase& database, const QString& path);

// Writes a menu executable whose ZVDATA entries hold titles of these names, in this order.
struct MenuEntry {
    QString name; // e.g. "ZV012G"
    std::vector<std::string> titles;
};
QString writeMenu(const QTemporaryDir& folder, const std::vector<MenuEntry>& entries,
                  const QString& fileName = QStringLiteral("menu95.exe"));

// The names of the catalogue's records, in record order.
std::vector<std::string> recordNames(const zv::ZVDatabase& database);

} // namespace zvtest
