#include "TextBudget.h"

#include "EntryName.h"

#include "platform/Errors.h"

#include <QCoreApplication>
#include <QString>

namespace zv {

void TextBudget::take(std::size_t bytes, std::string_view entryName) {
    if (bytes > room)
        throw ZVError(QCoreApplication::translate(
                          "MenuReader",
                          "The menu holds more than %1 MiB of title text; the import stopped before "
                          "resource %2")
                          .arg(limit / (std::size_t(1024) * 1024))
                          .arg(ShownEntryName(entryName)));
    room -= bytes;
}

} // namespace zv
