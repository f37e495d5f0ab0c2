#include "MenuImport.h"

#include "catalogue/Database.h"

namespace zv {

MenuImport::MenuImport(ZVDatabase& database, ImportCallbacks callbacks)
    : database(database), callbacks(std::move(callbacks)) {}

bool MenuImport::run(const QString&) {
    return false;
}

QString UpdateQuestion(std::int32_t cdNumber, std::uint8_t category) {
    const char* kind = category == kCategoryGame      ? "games"
                       : category == kCategoryVarious ? "various"
                                                      : "applications";
    return QStringLiteral("Information from %1 on Zelvador %2 is already available in the database.\n\n"
                          "Do you want to update the information in the database ?")
        .arg(QLatin1String(kind))
        .arg(cdNumber);
}

} // namespace zv
