#include "EntryName.h"

#include "catalogue/Database.h"
#include "platform/Errors.h"
#include "platform/StrToInt.h"

namespace zv {

namespace {

constexpr std::size_t kCdNumberStart = 2;
constexpr std::size_t kCdNumberLength = 3;
constexpr std::size_t kCategoryPosition = 5;

} // namespace

std::string_view CdNumberText(std::string_view name) {
    if (name.size() <= kCdNumberStart)
        return {};
    return name.substr(kCdNumberStart, kCdNumberLength);
}

EntryKey DecodeEntryName(std::string_view name) {
    EntryKey key;
    key.cdNumber = StrToInt(CdNumberText(name));
    if (name.size() <= kCategoryPosition)
        throw EConvertError(QStringLiteral("Range check error"));
    const char letter = name[kCategoryPosition];
    key.category = letter == 'A' ? kCategoryApplication : letter == 'G' ? kCategoryGame : kCategoryVarious;
    return key;
}

} // namespace zv
