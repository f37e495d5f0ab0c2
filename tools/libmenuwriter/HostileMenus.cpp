/*
 * Builds menu files that are small on disk but costly or awkward to read, by repeating entries
 * over the same data, using very long names, compressing repetitive text or claiming sizes that
 * are not there. The functions make payload lines, wrap them in resource nodes and pass the tree
 * to BuildMenuExe(). The layout from sharing() goes along only where entries are meant to share
 * names or data.
 */
#include "HostileMenus.h"

#include "MenuWriter.h"

#include <QString>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zv::menuwriter {

namespace {

constexpr int kCdsPerMenu = 999;

// "ZV001A", "ZV001G", "ZV001V", "ZV002A", ...: each CD and category once, before any repeats.
QString entryName(int index) {
    static constexpr char kCategories[] = {'A', 'G', 'V'};
    // Three categories to a CD: index 4 gives "ZV002G". The number wraps after 999 CDs, so index
    // 2997 is "ZV001A" again.
    return QStringLiteral("ZV%1%2")
        .arg(1 + (index / 3) % kCdsPerMenu, 3, 10, QLatin1Char('0'))
        .arg(QLatin1Char(kCategories[index % 3]));
}

PeLayout sharing() {
    PeLayout layout;
    layout.shareEqualNames = true;
    layout.shareEqualData = true;
    return layout;
}

} // namespace

QByteArray MinimalTitlesPayload(int titles) {
    QList<QByteArray> lines;
    for (int i = 0; i < titles; ++i)
        lines << "DESC:"
              << "<END>";
    return PayloadFromLines(lines);
}

QByteArray SharedPayloadMenu(int entries, int titles) {
    // Compressed once and given to every node, so the entries hold equal data that the layout can
    // share.
    const QByteArray stored = ZlibCompress(MinimalTitlesPayload(titles));
    std::vector<ResourceNode> nodes;
    nodes.reserve(std::size_t(entries));
    for (int i = 0; i < entries; ++i)
        nodes.push_back(MenuEntryNode(entryName(i), stored));
    return BuildMenuExe({TitleDataType(std::move(nodes))}, sharing());
}

QByteArray LongNamesMenu(int entries, int nameLength, bool underTitleData) {
    std::vector<ResourceNode> nodes;
    if (underTitleData) {
        // leftJustified() only pads: a nameLength below 6 still gives the full "ZV001A".
        const QString name = QStringLiteral("ZV001A").leftJustified(nameLength, u'x');
        const QByteArray payload = MinimalTitlesPayload(1);
        for (int i = 0; i < entries; ++i)
            nodes.push_back(MenuEntryNode(name, payload));
        return BuildMenuExe({TitleDataType(std::move(nodes))}, sharing());
    }
    const QString name(nameLength, u'Z');
    for (int i = 0; i < entries; ++i)
        nodes.push_back(ResourceNode::Data(name, {}));
    return BuildMenuExe(nodes, sharing());
}

QByteArray EmptyLinesMenu(std::uint32_t bytes) {
    return BuildMenuExe({TitleDataType({MenuEntryNode(u"ZV001A"_s, QByteArray(qsizetype(bytes), '\0'))})});
}

QByteArray InflatingMenu(int entries, int descriptionBytes) {
    // Lines of a block are at most 32767 bytes; each costs its line feed.
    constexpr int kLineLength = 32000;
    std::vector<ResourceNode> nodes;
    for (int i = 0; i < entries; ++i) {
        // The number in the title makes each entry's payload different, so no two are equal.
        QList<QByteArray> lines{"NAME:Title " + QByteArray::number(i), "DESC:"};
        // The last line takes what is left: 40000 bytes become lines of 32000 and 7998 characters,
        // which with their two line feeds make 40000 again.
        for (int left = descriptionBytes; left > 0; left -= kLineLength + 1)
            lines << QByteArray(std::min(left, kLineLength + 1) - 1, 'x');
        lines << "<END>";
        nodes.push_back(MenuEntryNode(entryName(i), ZlibCompress(PayloadFromLines(lines))));
    }
    return BuildMenuExe({TitleDataType(std::move(nodes))});
}

QByteArray DataOutsideMenu() {
    const QByteArray payload = MinimalTitlesPayload(1);
    ResourceNode before = MenuEntryNode(u"ZV001G"_s, payload);
    // The largest signed 32-bit size here and the largest unsigned one below, so both a signed and
    // an unsigned reading of the field are tried.
    before.children[0].claimedSize = 0x7fffffff;
    ResourceNode after = MenuEntryNode(u"ZV002V"_s, payload);
    after.children[0].claimedSize = 0xffffffff;
    return BuildMenuExe({TitleDataType({before, MenuEntryNode(u"ZV001A"_s, payload), after})});
}

} // namespace zv::menuwriter
