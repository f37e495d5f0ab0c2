#include "EntryName.h"

#include "catalogue/Category.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/StrToInt.h"
#include "platform/Utf8Text.h"
#include <QCoreApplication>

namespace zv {

namespace {

constexpr std::size_t kCdNumberStart = 2;
constexpr std::size_t kCdNumberLength = 3;
constexpr std::size_t kCategoryPosition = 5;
// Bytes enough for kShownNameLength characters in any code page.
constexpr std::size_t kMaxBytesPerCharacter = 4;

} // namespace

std::string_view CdNumberText(std::string_view name) {
    // substr throws when its start lies past the end, so short names leave here; a four-character
    // name still yields two characters.
    if (name.size() <= kCdNumberStart)
        return {};
    return name.substr(kCdNumberStart, kCdNumberLength);
}

EntryKey DecodeEntryName(std::string_view name) {
    EntryKey key;
    key.cdNumber = StrToInt(CdNumberText(name));
    if (name.size() <= kCategoryPosition)
        throw EConvertError(QCoreApplication::translate("MenuReader", "Range check error"));
    const char letter = name[kCategoryPosition];
    key.category = letter == 'A' ? kCategoryApplication : letter == 'G' ? kCategoryGame : kCategoryVarious;
    return key;
}

QString ShownEntryName(std::string_view name) {
    // Only the head is decoded: a name may be 65535 characters long.
    QString head = codepage::decode(name.substr(0, (kShownNameLength + 1) * kMaxBytesPerCharacter));
    if (head.size() <= kShownNameLength)
        return codepage::escapeControls(head);
    return codepage::escapeControls(QStringView(head).left(kShownNameLength)) + QStringLiteral("...");
}

} // namespace zv
