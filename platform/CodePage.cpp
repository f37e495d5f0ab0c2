#include "CodePage.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace zv::codepage {

namespace {

constexpr const char* kDefaultCodePage = "windows-1252";
constexpr const char* kSetting = "ZELVADOR_CODEPAGE";

QString decodeWith(const QByteArray& codePage, std::string_view bytes) {
    QStringDecoder decoder(codePage.constData(), QStringDecoder::Flag::Stateless);
    return decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

// The catalogue's keys, labels and line ends are ASCII letters, digits and a few signs: a code
// page must read them as they are (UTF-16 or EBCDIC do not). Backslash and tilde may differ,
// as the yen sign and the overline of Shift_JIS.
bool readsAsciiAsAscii(const QByteArray& codePage) {
    const char probe[] =
        "Zelvador 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz:.,;-_()'\r\n";
    return decodeWith(codePage, probe) == QLatin1String(probe);
}

struct Setting {
    QByteArray codePage;
    QString problem;
};

Setting readSetting() {
    const QByteArray requested = qgetenv(kSetting).trimmed();
    // Without ICU Qt knows only a few encodings; Latin-1 is the nearest stand-in for the default.
    const QByteArray fallback = QStringDecoder(kDefaultCodePage).isValid() ? kDefaultCodePage : "ISO-8859-1";
    if (requested.isEmpty())
        return {fallback, {}};
    const QString shown = QString::fromLocal8Bit(requested);
    if (!QStringDecoder(requested.constData()).isValid())
        return {fallback, QStringLiteral("%1 names \"%2\", a code page this system does not know")
                              .arg(QLatin1String(kSetting), shown)};
    if (!readsAsciiAsAscii(requested))
        return {fallback, QStringLiteral("%1 names \"%2\", a code page that does not read ASCII letters "
                                         "and digits as such; the catalogue's texts need one that does")
                              .arg(QLatin1String(kSetting), shown)};
    return {requested, {}};
}

const Setting& setting() {
    static const Setting read = readSetting();
    return read;
}

QString decodeWithQt(std::string_view bytes) {
    return decodeWith(name(), bytes);
}

// One character per byte, and back, for the single-byte code pages.
struct ByteTables {
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, unsigned char> fromUnicode;
    std::array<unsigned char, 256> lower{};
    // fromUnicode as a table over every UTF-16 unit, -1 for none: texts converted from RTF
    // are encoded a character at a time.
    std::vector<std::int16_t> byteOfUnit;
};

// Single-byte when every pair of bytes reads as two characters: a lead byte of a double-byte
// code page, or of UTF-8, joins its trail byte into one, and an escape of a stateful code page
// (ISO-2022, UTF-7) joins what follows.
bool detectSingleByte() {
    std::string bytes = "\x1b$B\x30\x21\x1b(B+AGE-";
    bytes.reserve(bytes.size() + std::size_t{2} * 255 * 255);
    for (int lead = 0x01; lead < 0x100; ++lead) {
        for (int trail = 0x01; trail < 0x100; ++trail) {
            bytes.push_back(char(lead));
            bytes.push_back(char(trail));
        }
    }
    return decodeWithQt(bytes).size() == qsizetype(bytes.size());
}

ByteTables buildTables() {
    ByteTables tables;
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const QString decoded = decodeWithQt(std::string_view(&byte, 1));
        const char16_t unit = decoded.size() == 1 ? decoded.at(0).unicode() : char16_t(b);
        tables.toUnicode[b] = unit;
        if (!tables.fromUnicode.contains(unit))
            tables.fromUnicode.insert(unit, static_cast<unsigned char>(b));
    }
    const QLocale locale;
    for (int b = 0; b < 256; ++b) {
        const QString lowered = locale.toLower(QString(QChar(tables.toUnicode[b])));
        const auto it = lowered.size() == 1 ? tables.fromUnicode.constFind(lowered.at(0).unicode())
                                            : tables.fromUnicode.constEnd();
        tables.lower[b] = it != tables.fromUnicode.constEnd() ? *it : static_cast<unsigned char>(b);
    }
    tables.byteOfUnit.assign(std::size_t(1) << 16, -1);
    for (auto it = tables.fromUnicode.constBegin(); it != tables.fromUnicode.constEnd(); ++it)
        tables.byteOfUnit[it.key()] = std::int16_t(it.value());
    return tables;
}

const ByteTables& tables() {
    static const ByteTables built = buildTables();
    return built;
}

} // namespace

const QByteArray& name() {
    return setting().codePage;
}

const QString& settingProblem() {
    return setting().problem;
}

bool isSingleByte() {
    static const bool singleByte = detectSingleByte();
    return singleByte;
}

QString decode(std::string_view bytes) {
    if (!isSingleByte())
        return decodeWithQt(bytes);
    const auto& table = tables().toUnicode;
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes)
        *out++ = QChar(table[static_cast<unsigned char>(c)]);
    return text;
}

std::string encode(QStringView text) {
    if (!isSingleByte()) {
        QStringEncoder encoder(name().constData(), QStringEncoder::Flag::Stateless);
        const QByteArray bytes = encoder(text);
        return std::string(bytes.constData(), size_t(bytes.size()));
    }
    const auto& fromUnicode = tables().fromUnicode;
    std::string bytes;
    bytes.reserve(size_t(text.size()));
    for (const QChar c : text) {
        const auto it = fromUnicode.constFind(c.unicode());
        bytes.push_back(it != fromUnicode.constEnd() ? char(*it) : '?');
    }
    return bytes;
}

std::optional<std::string> encodeExactly(const QString& text) {
    const QString composed = text.normalized(QString::NormalizationForm_C);
    std::string bytes = encode(composed);
    if (decode(bytes) != composed)
        return std::nullopt;
    return bytes;
}

const std::array<char16_t, 256>& unicodeTable() {
    return tables().toUnicode;
}

const std::int16_t* byteTable() {
    return tables().byteOfUnit.data();
}

const std::array<unsigned char, 256>& lowerTable() {
    return tables().lower;
}

std::string toLower(std::string_view bytes) {
    if (!isSingleByte())
        return encode(QLocale().toLower(decode(bytes)));
    const auto& lower = lowerTable();
    std::string lowered(bytes);
    for (char& c : lowered)
        c = char(lower[static_cast<unsigned char>(c)]);
    return lowered;
}

int compareCaseInsensitive(std::string_view a, std::string_view b) {
    static const QCollator collator = [] {
        QCollator c{QLocale()};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const int result = collator.compare(decode(a), decode(b));
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

} // namespace zv::codepage
