#include "CoreFixture.h"

#include "catalogue/Database.h"

#include <MenuWriter.h>
#include <QDir>
#include <QFile>
#include <stdexcept>

namespace zvtest {

WorkingDirectory::WorkingDirectory(const QString& path) : previous(QDir::currentPath()) {
    if (!QDir::setCurrent(path))
        throw std::runtime_error("cannot enter " + path.toStdString());
}

WorkingDirectory::~WorkingDirectory() {
    QDir::setCurrent(previous);
}

std::unique_ptr<zv::ZVDatabase> makeCatalogue(const std::vector<Title>& titles,
                                              const std::vector<std::string>* labels) {
    auto database = std::make_unique<zv::ZVDatabase>();
    for (const Title& title : titles) {
        auto record = std::make_unique<zv::ZVData>();
        record->SetCdNumber(title.cd);
        record->SetCategory(title.category);
        if (title.name)
            record->SetName(*title.name);
        if (title.subject)
            record->SetSubject(*title.subject);
        record->SetSizeMb(title.sizeMb);
        if (title.publisher)
            record->SetPublisher(*title.publisher);
        if (title.description)
            record->SetDescription(*title.description);
        if (title.script)
            record->SetScript(*title.script);
        record->SetDisc(title.disc);
        if (!labels)
            database->AddCdLabel(record->CdLabel());
        database->AppendRecord(std::move(record));
    }
    if (labels)
        for (const std::string& label : *labels)
            database->AddCdLabel(label);
    return database;
}

void writeCatalogue(const zv::ZVDatabase& database, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    database.SaveToFile(file);
}

QString writeMenu(const QTemporaryDir& folder, const std::vector<MenuEntry>& entries,
                  const QString& fileName) {
    using namespace zv::menuwriter;
    std::vector<ResourceNode> nodes;
    for (const MenuEntry& entry : entries) {
        QList<QByteArray> lines;
        for (const std::string& title : entry.titles)
            lines << QByteArray::fromStdString("NAME:" + title) << "DESC:"
                  << "<END>";
        nodes.push_back(MenuEntryNode(entry.name, PayloadFromLines(lines)));
    }
    const QString path = folder.filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(BuildMenuExe({TitleDataType(std::move(nodes))})) < 0)
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

std::vector<std::string> recordNames(const zv::ZVDatabase& database) {
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < database.GetCount(); ++i)
        names.emplace_back(database.GetItem(i).GetName().value_or(""));
    return names;
}

} // namespace zvtest
