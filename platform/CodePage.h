#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Texts of the catalogue stay bytes in the code page they were written in (windows-1252
// unless ZELVADOR_CODEPAGE names another); they are decoded only for display and matching.
namespace zv::codepage {

// The name of the code page in use, read once from ZELVADOR_CODEPAGE.
const QByteArray& name();

// Why the code page that ZELVADOR_CODEPAGE names cannot be used (unknown, or not keeping ASCII),
// naming the setting; empty when it can. The programs refuse to start over it: texts would be
// shown wrong. Until then the default code page stands in.
const QString& settingProblem();

// True when every byte is one character, so that the fast byte tables below apply. Multi-byte
// code pages (UTF-8, EUC-KR, Shift_JIS, ...) are read whole characters at a time instead.
bool isSingleByte();

QString decode(std::string_view bytes);

// Characters the code page cannot hold become '?'.
std::string encode(QStringView text);

// The text in the code page, composed first (so that "e" and a combining accent give one byte
// where the code page has the letter); none when it holds a character the code page lacks.
std::optional<std::string> encodeExactly(const QString& text);

// Lower-cases by the user's locale and gives the bytes back in the code page.
std::string toLower(std::string_view bytes);

// For a single-byte code page: byte -> the character decode gives for it, built once.
const std::array<char16_t, 256>& unicodeTable();

// For a single-byte code page: UTF-16 unit -> its byte, or -1 when the code page lacks it; 65536
// entries, built once.
const std::int16_t* byteTable();

// For a single-byte code page: byte -> lower-case byte, built once.
const std::array<unsigned char, 256>& lowerTable();

// Locale-aware comparison that ignores case; the order of the CD labels.
int compareCaseInsensitive(std::string_view a, std::string_view b);

} // namespace zv::codepage
