#pragma once

class QIODevice;

namespace zv {
class ZVDatabase;
}

namespace zv::format {

// ZVDatabase::LoadFromFile: a catalogue file of any version read into the catalogue; ZVError
// when it is of another kind or damaged, the records before the damage kept.
void ReadCatalogueFile(ZVDatabase& database, QIODevice& stream);
// ZVDatabase::SaveToFile: the catalogue written as the newest version; ZVError when the device fails.
void WriteCatalogueFile(const ZVDatabase& database, QIODevice& stream);

} // namespace zv::format
