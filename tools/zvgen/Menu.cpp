/*
 * Makes a menu executable full of random titles. payload gathers the lines of whole titles while
 * counting their stored size, generateMenuEntries names the payloads and compresses every second
 * one, and generateMenu wraps them as resource entries for BuildMenuExe. The seed fixes the result
 * only as long as the order of the random draws stays the same.
 */
#include "Generate.h"
#include "Random.h"

#include "MenuWriter.h"

#include <QList>
#include <string>
#include <vector>

namespace zvgen {

namespace {

constexpr int kMaxCd = 999;
// A payload is filled to about this many bytes; a zlib payload may decompress to 64000 at most.
constexpr qsizetype kPayloadTarget = 63000;
// The 16-bit length PayloadFromLines puts before each line; counting it makes size the exact
// length of the payload.
constexpr qsizetype kLengthPrefix = 2;

void addLine(QList<QByteArray>& lines, qsizetype& size, const std::string& text) {
    lines.append(QByteArray(text.data(), qsizetype(text.size())));
    size += kLengthPrefix + qsizetype(text.size());
}

// text must be empty or end in a newline, as script() and description() return it. That last
// newline adds no empty line before "<END>".
void addBlock(QList<QByteArray>& lines, qsizetype& size, const std::string& key, const std::string& text) {
    addLine(lines, size, key);
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find('\n', from);
        addLine(lines, size, text.substr(from, end - from));
        from = end + 1;
    }
    addLine(lines, size, "<END>");
}

// One title's lines, as a CD menu lists them.
QList<QByteArray> titleLines(TextMaker& text, Random& random, qsizetype& size) {
    QList<QByteArray> lines;
    addLine(lines, size, "NAME:" + text.title(5, 60));
    addLine(lines, size, "TYPE:" + text.subject());
    addLine(lines, size, "SIZE:" + std::to_string(random.between(1, 650)));
    addLine(lines, size, "PUBL:" + text.publisher());
    addLine(lines, size, "OS  :" + text.os());
    addLine(lines, size, "MEM :" + std::to_string(random.between(1, 5) * 4));
    addLine(lines, size, "CDNR:" + std::to_string(random.chance(10) ? 2 : 1));
    if (random.chance(33))
        addBlock(lines, size, "ZVSL:", text.script());
    addBlock(lines, size, "DESC:", text.description(100, 3000));
    return lines;
}

// With titles 0 only the size check ends the loop; a positive count is cut short by it as well.
QByteArray payload(TextMaker& text, Random& random, int titles) {
    QList<QByteArray> lines;
    qsizetype size = 0;
    for (int count = 0; titles == 0 || count < titles; ++count) {
        qsizetype titleSize = 0;
        const QList<QByteArray> title = titleLines(text, random, titleSize);
        // A title that does not fit is dropped whole, though its random draws are spent. The first
        // title is kept whatever its size.
        if (size + titleSize > kPayloadTarget && !lines.isEmpty())
            break;
        lines.append(title);
        size += titleSize;
    }
    return zv::menuwriter::PayloadFromLines(lines);
}

} // namespace

std::vector<StoredEntry> generateMenuEntries(int entries, int titlesPerEntry, std::uint64_t seed) {
    Random random(seed);
    TextMaker text(random);
    std::vector<StoredEntry> stored;
    const char categories[] = {'A', 'G', 'V'};
    for (int i = 0; i < entries; ++i) {
        // Three entries share a CD, one per category letter: 0 to 2 give ZV001A, ZV001G and
        // ZV001V, and 3 gives ZV002A. From entry 2997 on the names repeat.
        const int cd = 1 + (i / 3) % kMaxCd;
        const QString name =
            QStringLiteral("ZV%1%2").arg(cd, 3, 10, QLatin1Char('0')).arg(QLatin1Char(categories[i % 3]));
        const QByteArray plain = payload(text, random, titlesPerEntry);
        const bool compressed = i % 2 == 1;
        stored.push_back({name, compressed ? zv::menuwriter::ZlibCompress(plain) : plain, compressed});
    }
    return stored;
}

QByteArray generateMenu(int entries, int titlesPerEntry, std::uint64_t seed) {
    using namespace zv::menuwriter;
    std::vector<ResourceNode> nodes;
    for (const StoredEntry& entry : generateMenuEntries(entries, titlesPerEntry, seed))
        nodes.push_back(MenuEntryNode(entry.name, entry.bytes));
    return BuildMenuExe({TitleDataType(std::move(nodes))});
}

} // namespace zvgen
