#pragma once

class QIODevice;
class QString;

namespace zv {
class ZVDatabase;
}

namespace zv::format {

// ZVDatabase::LoadFromFile: a catalogue file of any version read into the catalogue; ZVError
// when it is of another kind or damaged, the records before the damage kept.
// name is the file's, for messages (see RecordReader).
void ReadCatalogueFile(ZVDatabase& database, QIODevice& stream, const QString& name);
// ZVDatabase::SaveToFile: the catalogue written as the newest version; ZVError when the device fails.
void WriteCatalogueFile(const ZVDatabase& database, QIODevice& stream);

} // namespace zv::format
