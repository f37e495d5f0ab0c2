<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Catalogue</name>
    <message>
        <location filename="../catalogue/Database.cpp" line="+49"/>
        <location filename="../format/ByteSink.cpp" line="+61"/>
        <source>A text of %1 bytes is too long for a catalogue file</source>
        <translation>Ein Text von %1 Byte ist zu lang für eine Katalogdatei</translation>
    </message>
    <message>
        <location filename="../catalogue/FileAccess.cpp" line="+139"/>
        <source>The catalogue&apos;s texts were not read from a file</source>
        <translation>Die Texte des Katalogs wurden nicht aus einer Datei gelesen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 is no regular file</source>
        <translation>%1 ist keine reguläre Datei</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 is not a copy of %2: it holds %3 bytes, not %4</source>
        <translation>%1 ist keine Kopie von %2: sie enthält %3 Byte, nicht %4</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>%1 is not a copy of %2: their bytes differ</source>
        <translation>%1 ist keine Kopie von %2: ihre Bytes unterscheiden sich</translation>
    </message>
    <message>
        <location filename="../catalogue/TextSource.cpp" line="+17"/>
        <source>A text of %1 bytes at byte %2 lies outside the %3 bytes read</source>
        <translation>Ein Text von %1 Byte bei Byte %2 liegt außerhalb der gelesenen %3 Byte</translation>
    </message>
    <message>
        <location filename="../format/CatalogueFile.cpp" line="+45"/>
        <source>File too large: the header counts %1 titles, more than the %2 a stream is read for</source>
        <translation>Datei zu groß: Der Dateikopf zählt %1 Titel, mehr als die %2, für die ein Datenstrom gelesen wird</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>File is damaged: the header counts %1 titles, but the %2 bytes after it hold at most %3</source>
        <translation>Datei ist beschädigt: Der Dateikopf zählt %1 Titel, aber die %2 Byte danach fassen höchstens %3</translation>
    </message>
    <message>
        <location line="+59"/>
        <source>File is not a zelvador database file</source>
        <translation>Die Datei ist keine Zelvador-Datenbankdatei</translation>
    </message>
    <message>
        <location filename="../format/RecordReader.cpp" line="+90"/>
        <source>File cannot be read at byte %1: %2</source>
        <translation>Datei kann bei Byte %1 nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>the header</source>
        <translation>der Dateikopf</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>record %1</source>
        <translation>Datensatz %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>File is damaged: %1 ends early at byte %2</source>
        <translation>Datei ist beschädigt: %1 endet vorzeitig bei Byte %2</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>File too large (more than %1 MiB)</source>
        <translation>Datei zu groß (mehr als %1 MiB)</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>File is damaged: %1 has a negative text length (%2) at byte %3</source>
        <translation>Datei ist beschädigt: %1 hat bei Byte %3 eine negative Textlänge (%2)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>File is damaged: %1 has a text of %2 bytes at byte %3, but only %4 bytes follow</source>
        <translation>Datei ist beschädigt: %1 hat bei Byte %3 einen Text von %2 Byte, aber nur %4 Byte folgen</translation>
    </message>
    <message>
        <location filename="../platform/HeldFile.cpp" line="+16"/>
        <source>%1 cannot be read: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1 cannot be held open: %2</source>
        <translation>%1 kann nicht geöffnet gehalten werden: %2</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>%1 has been changed since it was read: its descriptions and scripts can no longer be read from it</source>
        <translation>%1 wurde seit dem Lesen geändert: Beschreibungen und Skripte können nicht mehr daraus gelesen werden</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>%1 cannot be read at byte %2: %3</source>
        <translation>%1 kann bei Byte %2 nicht gelesen werden: %3</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 ends at byte %2, before the %3 bytes asked for at byte %4</source>
        <translation>%1 endet bei Byte %2, vor den %3 Byte, die bei Byte %4 verlangt wurden</translation>
    </message>
</context>
<context>
    <name>CatalogueDocument</name>
    <message>
        <location filename="../core/CatalogueDocument.cpp" line="+264"/>
        <source>%1 is the file of the catalogue shown here.
Choose another name for the export.</source>
        <translation>%1 ist die Datei des hier gezeigten Katalogs.
Wählen Sie für den Export einen anderen Namen.</translation>
    </message>
</context>
<context>
    <name>Category</name>
    <message>
        <location filename="../core/CategoryText.cpp" line="+12"/>
        <source>Application</source>
        <translation>Anwendung</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Game</source>
        <translation>Spiel</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Various</source>
        <translation>Verschiedenes</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
</context>
<context>
    <name>CdOverviewDialog</name>
    <message>
        <location filename="../dialogs/CdOverviewDialog.cpp" line="+43"/>
        <source>CD overview</source>
        <translation>CD-Übersicht</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>CDs held</source>
        <translation>Vorhandene CDs</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Titles on several CDs</source>
        <translation>Titel auf mehreren CDs</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Missing CDs</source>
        <translation>Fehlende CDs</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Missing:</source>
        <translation>Fehlend:</translation>
    </message>
    <message>
        <location line="+73"/>
        <source>CDs held: %1</source>
        <translation>Vorhandene CDs: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Titles on several CDs: %1</source>
        <translation>Titel auf mehreren CDs: %1</translation>
    </message>
</context>
<context>
    <name>Conversion</name>
    <message>
        <location filename="../platform/StrToInt.cpp" line="+18"/>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>„%1“ ist keine gültige ganze Zahl</translation>
    </message>
</context>
<context>
    <name>DescriptionView</name>
    <message>
        <location filename="../app/DescriptionView.cpp" line="+33"/>
        <source>[The rest of this description is not shown: it is too long for this view. File &gt; Export writes it whole.]</source>
        <translation>[Der Rest dieser Beschreibung wird nicht angezeigt: Sie ist für diese Ansicht zu lang. Datei &gt; Exportieren schreibt sie vollständig.]</translation>
    </message>
</context>
<context>
    <name>DuplicateTitlesModel</name>
    <message>
        <location filename="../core/DuplicateTitlesModel.cpp" line="+77"/>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>CD</source>
        <translation>CD</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Type</source>
        <translation>Art</translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <location filename="../core/FileCommands.cpp" line="+21"/>
        <source>Zelvador database files (*.zdb)</source>
        <translation>Zelvador-Datenbankdateien (*.zdb)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Text files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>File Error</source>
        <translation>Dateifehler</translation>
    </message>
    <message>
        <location line="+63"/>
        <source> was changed by another program since it was opened. Replace it with the catalogue shown here?</source>
        <translation> wurde seit dem Öffnen von einem anderen Programm geändert. Durch den hier gezeigten Katalog ersetzen?</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Save As...</source>
        <translation>Speichern unter...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <location line="+10"/>
        <source> is being saved by another program.
Retry once it has finished; Cancel keeps the changes here unsaved.</source>
        <translation> wird gerade von einem anderen Programm gespeichert.
Wiederholen Sie den Vorgang, sobald es fertig ist; Abbrechen behält die Änderungen hier ungespeichert.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Unable to write database file</source>
        <translation>Datenbankdatei kann nicht geschrieben werden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unable to open database destination file</source>
        <translation>Zieldatei der Datenbank kann nicht geöffnet werden</translation>
    </message>
    <message>
        <location line="+94"/>
        <source>Database has changed, do you want to save ?</source>
        <translation>Die Datenbank wurde geändert. Möchten Sie speichern?</translation>
    </message>
    <message>
        <location line="-142"/>
        <source>Database Read Error:
</source>
        <translation>Fehler beim Lesen der Datenbank:
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>
Database: </source>
        <translation>
Datenbank: </translation>
    </message>
    <message>
        <location line="+188"/>
        <source>Unable to open database file
</source>
        <translation>Datenbankdatei kann nicht geöffnet werden
</translation>
    </message>
    <message>
        <location line="+3"/>
        <source> is not a regular file</source>
        <translation> ist keine reguläre Datei</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>Unable to write export file</source>
        <translation>Exportdatei kann nicht geschrieben werden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unable to open export file</source>
        <translation>Exportdatei kann nicht geöffnet werden</translation>
    </message>
</context>
<context>
    <name>FindCommands</name>
    <message>
        <location filename="../core/FindCommands.cpp" line="+19"/>
        <source>Searching for &quot;</source>
        <translation>Suche nach „</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&quot;...</source>
        <translation>“...</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Search string not found.</source>
        <translation>Suchbegriff nicht gefunden.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Searchstring not found.</source>
        <translation>Suchbegriff nicht gefunden.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Search Result</source>
        <translation>Suchergebnis</translation>
    </message>
</context>
<context>
    <name>FocusedButton</name>
    <message>
        <location filename="../dialogs/UpdateDlg.cpp" line="+46"/>
        <location filename="../dialogs/confirm.cpp" line="+49"/>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Yes to All</source>
        <translation>Ja, alle</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../dialogs/confirm.cpp" line="+1"/>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>No to All</source>
        <translation>Nein, keine</translation>
    </message>
</context>
<context>
    <name>HeldCdsModel</name>
    <message>
        <location filename="../core/HeldCdsModel.cpp" line="+41"/>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <location line="+8"/>
        <source> and %1 more</source>
        <translation> und %1 weitere</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>CD</source>
        <translation>CD</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Applications</source>
        <translation>Anwendungen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Games</source>
        <translation>Spiele</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Various</source>
        <translation>Verschiedenes</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Other</source>
        <translation>Andere</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Total</source>
        <translation>Summe</translation>
    </message>
</context>
<context>
    <name>ImportCommands</name>
    <message>
        <location filename="../core/ImportCommands.cpp" line="+23"/>
        <source>Menus and CD images (*.exe *.iso *.bin *.cue *.nrg)</source>
        <translation>Menüs und CD-Abbilder (*.exe *.iso *.bin *.cue *.nrg)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Executable files (*.exe)</source>
        <translation>Ausführbare Dateien (*.exe)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>CD images (*.iso *.bin *.cue *.nrg)</source>
        <translation>CD-Abbilder (*.iso *.bin *.cue *.nrg)</translation>
    </message>
    <message>
        <location line="+4"/>
        <location filename="../menuimport/MenuImport.cpp" line="+228"/>
        <source>Ready.</source>
        <translation>Bereit.</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>Reading %1</source>
        <translation>%1 wird gelesen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>, entry %1 of %2</source>
        <translation>, Eintrag %1 von %2</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>These files could not be read and were not imported:
</source>
        <translation>Diese Dateien konnten nicht gelesen werden und wurden nicht importiert:
</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>These files were read, with these messages:
</source>
        <translation>Diese Dateien wurden gelesen, mit diesen Meldungen:
</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <location line="+52"/>
        <location filename="../menuimport/MenuImport.cpp" line="-195"/>
        <source>Importing resources from %1...</source>
        <translation>Ressourcen aus %1 werden importiert...</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Import cancelled: the titles imported so far are kept, not saved.</source>
        <translation>Import abgebrochen: Die bisher importierten Titel bleiben erhalten, aber ungespeichert.</translation>
    </message>
    <message>
        <location filename="../menuimport/MenuImport.cpp" line="-4"/>
        <location line="+40"/>
        <source>Importing resources...</source>
        <translation>Ressourcen werden importiert...</translation>
    </message>
    <message>
        <location line="+152"/>
        <source>Sorting list...</source>
        <translation>Liste wird sortiert...</translation>
    </message>
</context>
<context>
    <name>ImportProgress</name>
    <message>
        <location filename="../app/ImportProgress.cpp" line="+54"/>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Source %1 of %2: %3</source>
        <translation>Quelle %1 von %2: %3</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>
Entry %1 of %2</source>
        <translation>
Eintrag %1 von %2</translation>
    </message>
</context>
<context>
    <name>LeftBackupNotice</name>
    <message>
        <location filename="../app/LeftBackupNotice.cpp" line="+12"/>
        <source>File Error</source>
        <translation>Dateifehler</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>An earlier save of %1 did not finish, so that file may be damaged. Its contents from before that save are kept in %2.

Restore puts them back over the file; Discard removes them; Later keeps them as they are.</source>
        <translation>Ein früheres Speichern von %1 wurde nicht abgeschlossen, daher kann die Datei beschädigt sein. Ihr Inhalt von vor diesem Speichern ist in %2 aufbewahrt.

Wiederherstellen schreibt ihn zurück in die Datei; Verwerfen entfernt ihn; Später lässt ihn, wie er ist.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Remove %1, the contents of %2 from before the save that did not finish? They cannot be got back afterwards.</source>
        <translation>%1 entfernen? Darin steht der Inhalt von %2 von vor dem nicht abgeschlossenen Speichern; er lässt sich danach nicht zurückholen.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Unable to restore %1 from %2
%3 The backup is kept.</source>
        <translation>%1 konnte nicht aus %2 wiederhergestellt werden
%3 Die Sicherung bleibt erhalten.</translation>
    </message>
</context>
<context>
    <name>MenuImport</name>
    <message>
        <location filename="../menuimport/MenuImport.cpp" line="+24"/>
        <source>Information from %1 on Zelvador %2 is already available in the database.

Do you want to update the information in the database ?</source>
        <translation>Informationen über %1 auf Zelvador %2 sind bereits in der Datenbank vorhanden.

Möchten Sie die Informationen in der Datenbank aktualisieren?</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>games</source>
        <translation>Spiele</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>various</source>
        <translation>Verschiedenes</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>applications</source>
        <translation>Anwendungen</translation>
    </message>
</context>
<context>
    <name>MenuReader</name>
    <message>
        <location filename="../menuimport/CdImage.cpp" line="+50"/>
        <location line="+110"/>
        <location filename="../menuimport/CueSheet.cpp" line="+67"/>
        <location line="+224"/>
        <location filename="../menuimport/ImageSectors.cpp" line="+22"/>
        <location filename="../menuimport/MappedFile.cpp" line="+16"/>
        <location line="+13"/>
        <location line="+14"/>
        <location filename="../menuimport/MenuSource.cpp" line="+21"/>
        <location line="+5"/>
        <source>File Error</source>
        <translation>Dateifehler</translation>
    </message>
    <message>
        <location line="-20"/>
        <source>Unable to read the root directory of the CD image %1</source>
        <translation>Das Stammverzeichnis des CD-Abbilds %1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <location line="+69"/>
        <location filename="../menuimport/MappedFile.cpp" line="-1"/>
        <source>Unable to read file</source>
        <translation>Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>No menu executable found in %1</source>
        <translation>Keine Menü-Programmdatei in %1 gefunden</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 in the CD image %2 is too large (more than %3 MiB)</source>
        <translation>%1 im CD-Abbild %2 ist zu groß (mehr als %3 MiB)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Unable to read %1 from the CD image %2%3</source>
        <translation>%1 kann nicht aus dem CD-Abbild %2 gelesen werden%3</translation>
    </message>
    <message>
        <location filename="../menuimport/CueSheet.cpp" line="-228"/>
        <source>The cue sheet %1 is damaged at line %2: %3</source>
        <translation>Das Cue-Sheet %1 ist in Zeile %2 beschädigt: %3</translation>
    </message>
    <message>
        <location line="+226"/>
        <source>The cue sheet %1 names no data track</source>
        <translation>Das Cue-Sheet %1 nennt keine Datenspur</translation>
    </message>
    <message>
        <location filename="../menuimport/EntryName.cpp" line="+32"/>
        <source>Range check error</source>
        <translation>Fehler bei Bereichsprüfung</translation>
    </message>
    <message>
        <location filename="../menuimport/ImageSectors.cpp" line="+4"/>
        <source>Unable to open the CD image %1</source>
        <translation>Das CD-Abbild %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>No data track found in the NRG image %1</source>
        <translation>Keine Datenspur im NRG-Abbild %1 gefunden</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The cue sheet %1 is too large (more than %2 KiB)</source>
        <translation>Das Cue-Sheet %1 ist zu groß (mehr als %2 KiB)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Unable to read the cue sheet %1: %2</source>
        <translation>Das Cue-Sheet %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>%1, named by the cue sheet %2, is not a regular file</source>
        <translation>%1, genannt im Cue-Sheet %2, ist keine reguläre Datei</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Unable to open %1, named by the cue sheet %2</source>
        <translation>%1, genannt im Cue-Sheet %2, kann nicht geöffnet werden</translation>
    </message>
    <message>
        <location filename="../menuimport/MappedFile.cpp" line="-27"/>
        <location filename="../menuimport/MenuSource.cpp" line="-1"/>
        <source>Unable to open file</source>
        <translation>Datei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Unable to create memory mapping</source>
        <translation>Speicherabbildung kann nicht angelegt werden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Map Error</source>
        <translation>Fehler bei der Speicherabbildung</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>File too large (more than %1 MiB)</source>
        <translation>Datei zu groß (mehr als %1 MiB)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Not enough memory</source>
        <translation>Nicht genügend Arbeitsspeicher</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Memory Error</source>
        <translation>Speicherfehler</translation>
    </message>
    <message>
        <location filename="../menuimport/MenuExe.cpp" line="+146"/>
        <location line="+64"/>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>Unable to retrieve resource section header</source>
        <translation>Kopf des Ressourcenabschnitts kann nicht gelesen werden</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Directory entry after language id not supported.</source>
        <translation>Verzeichniseintrag nach der Sprachkennung wird nicht unterstützt.</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Resource %1 shares its data with an earlier entry</source>
        <translation>Ressource %1 teilt ihre Daten mit einem früheren Eintrag</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Unable to decompress resource %1</source>
        <translation>Ressource %1 kann nicht entpackt werden</translation>
    </message>
    <message>
        <location filename="../menuimport/MenuImport.cpp" line="-72"/>
        <source>The menu holds more than %1 titles; the import stopped after them</source>
        <translation>Das Menü enthält mehr als %1 Titel; der Import endete nach ihnen</translation>
    </message>
    <message>
        <location filename="../menuimport/MenuSource.cpp" line="-6"/>
        <source>No menu executable or CD image found in the folder %1</source>
        <translation>Keine Menü-Programmdatei und kein CD-Abbild im Ordner %1 gefunden</translation>
    </message>
    <message>
        <location filename="../menuimport/TextBudget.cpp" line="+14"/>
        <source>The menu holds more than %1 MiB of title text; the import stopped before resource %2</source>
        <translation>Das Menü enthält mehr als %1 MiB Titeltext; der Import endete vor Ressource %2</translation>
    </message>
    <message numerus="yes">
        <location filename="../menuimport/PassedOver.cpp" line="+21"/>
        <source>%1 and %n other executable(s)</source>
        <translation>
            <numerusform>%1 und %n weitere ausführbare Datei</numerusform>
            <numerusform>%1 und %n weitere ausführbare Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+7"/>
        <source>%1 in the CD image %2 lie(s) past the image&apos;s end; passed over</source>
        <translation>
            <numerusform>%1 im CD-Abbild %2 liegt hinter dem Ende des Abbilds; übersprungen</numerusform>
            <numerusform>%1 im CD-Abbild %2 liegen hinter dem Ende des Abbilds; übersprungen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+10"/>
        <source>Unable to read %1 from the CD image %2%3; passed over</source>
        <translation>
            <numerusform>%1 kann nicht aus dem CD-Abbild %2 gelesen werden%3; übersprungen</numerusform>
            <numerusform>%1 können nicht aus dem CD-Abbild %2 gelesen werden%3; übersprungen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Saving</name>
    <message>
        <location filename="../platform/InPlaceWrite.cpp" line="+21"/>
        <source>another program wrote the file meanwhile</source>
        <translation>ein anderes Programm hat die Datei inzwischen geschrieben</translation>
    </message>
    <message>
        <location line="+93"/>
        <source>Its old contents could not be put back (%1); they are kept in %2.</source>
        <translation>Ihr alter Inhalt konnte nicht zurückgeschrieben werden (%1); er ist in %2 aufbewahrt.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>the file could not be locked against other programs</source>
        <translation>die Datei konnte nicht gegen andere Programme gesperrt werden</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Its old contents were put back.</source>
        <translation>Ihr alter Inhalt wurde zurückgeschrieben.</translation>
    </message>
    <message>
        <location filename="../platform/SaveBackup.cpp" line="+51"/>
        <source>(a file whose name was not kept)</source>
        <translation>(eine Datei, deren Name nicht aufbewahrt wurde)</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>there is no cache folder for the backup of the old file</source>
        <translation>es gibt keinen Cache-Ordner für die Sicherung der alten Datei</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>cannot make the folder %1 for the backup of the old file</source>
        <translation>der Ordner %1 für die Sicherung der alten Datei kann nicht angelegt werden</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>An earlier save of %1 did not finish, so that file may be damaged. Its contents from before that save are kept in %2: copy it over the file to get them back, then remove it.</source>
        <translation>Ein früheres Speichern von %1 wurde nicht abgeschlossen, daher kann die Datei beschädigt sein. Ihr Inhalt von vor diesem Speichern ist in %2 aufbewahrt: Kopieren Sie diese Sicherung über die Datei, um ihn zurückzuholen, und entfernen Sie sie danach.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source> The file is not written in place again while that backup is there.</source>
        <translation> Solange diese Sicherung besteht, wird die Datei nicht wieder an Ort und Stelle überschrieben.</translation>
    </message>
    <message>
        <location filename="../format/ByteSink.cpp" line="-37"/>
        <source>only %1 of %2 bytes could be written</source>
        <translation>nur %1 von %2 Byte konnten geschrieben werden</translation>
    </message>
    <message>
        <location filename="../platform/AtomicFile.h" line="+38"/>
        <source>another program changed it meanwhile</source>
        <translation>ein anderes Programm hat sie inzwischen geändert</translation>
    </message>
    <message>
        <location filename="../platform/RestoreBackup.cpp" line="+63"/>
        <source>the backup does not name the file it belongs to</source>
        <translation>die Sicherung nennt die Datei nicht, zu der sie gehört</translation>
    </message>
    <message>
        <location filename="../platform/WriterLock.cpp" line="+20"/>
        <source>cannot lock the file: %1</source>
        <translation>die Datei kann nicht gesperrt werden: %1</translation>
    </message>
    <message>
        <location filename="../platform/WriterLock.h" line="+22"/>
        <source>%1 is being saved by another program</source>
        <translation>%1 wird gerade von einem anderen Programm gespeichert</translation>
    </message>
</context>
<context>
    <name>TConfirmDlg</name>
    <message>
        <location filename="../dialogs/confirm.cpp" line="-12"/>
        <source>Confirmation</source>
        <translation>Bestätigung</translation>
    </message>
</context>
<context>
    <name>TDlgScript</name>
    <message>
        <location filename="../dialogs/Unit2.cpp" line="+32"/>
        <source>Scrip for </source>
        <translation>Skript für </translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Script</source>
        <translation>Skript</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <location filename="../app/Browsing.cpp" line="+40"/>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <location line="+67"/>
        <source> Mb</source>
        <translation> MB</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>[The rest of this script is not shown: it is too long for this view. File &gt; Export writes it whole.]</source>
        <translation>[Der Rest dieses Skripts wird nicht angezeigt: Es ist für diese Ansicht zu lang. Datei &gt; Exportieren schreibt es vollständig.]</translation>
    </message>
    <message numerus="yes">
        <location line="+8"/>
        <source>%1 of %n title(s)</source>
        <translation>
            <numerusform>%1 von %n Titel</numerusform>
            <numerusform>%1 von %n Titeln</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../app/DropCommands.cpp" line="+61"/>
        <source>One catalogue at a time: %1 was opened, the other files were left alone.</source>
        <translation>Nur ein Katalog auf einmal: %1 wurde geöffnet, die anderen Dateien blieben unberührt.</translation>
    </message>
    <message>
        <location filename="../app/RecentFiles.cpp" line="+34"/>
        <source>&amp;Clear</source>
        <translation>&amp;Liste leeren</translation>
    </message>
    <message>
        <location filename="../app/WindowLayout.cpp" line="+214"/>
        <source>CD</source>
        <translation>CD</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Titles</source>
        <translation>Titel</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Divider between the titles and their details</source>
        <translation>Trenner zwischen den Titeln und ihren Angaben</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <location line="+62"/>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Title information</source>
        <translation>Titelinformationen</translation>
    </message>
    <message>
        <location line="+149"/>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Script</source>
        <translation>Skript</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <location line="-204"/>
        <location line="+226"/>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <location line="-224"/>
        <location line="+225"/>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <location line="-223"/>
        <location line="+224"/>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Open Zelvador Database</source>
        <translation>Zelvador-Datenbank öffnen</translation>
    </message>
    <message>
        <location line="-241"/>
        <source>Games</source>
        <translation>Spiele</translation>
    </message>
    <message>
        <location line="-24"/>
        <source>File commands</source>
        <translation>Dateibefehle</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Applications</source>
        <translation>Anwendungen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Various</source>
        <translation>Verschiedenes</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Search result</source>
        <translation>Suchergebnis</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>CD:</source>
        <translation>CD:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Type:</source>
        <translation>Art:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Publ:</source>
        <translation>Hrsg.:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Subject:</source>
        <translation>Thema:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Disc:</source>
        <translation>Disc:</translation>
    </message>
    <message>
        <location line="+140"/>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Import...</source>
        <translation>&amp;Importieren...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Export...</source>
        <translation>&amp;Exportieren...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Find title...</source>
        <translation>Titel suchen...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Find in description...</source>
        <translation>In Beschreibung suchen...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>CD &amp;overview...</source>
        <translation>CD-Ü&amp;bersicht...</translation>
    </message>
    <message>
        <location filename="../app/WindowPrompts.cpp" line="+165"/>
        <source>Import &amp;Folder</source>
        <translation>&amp;Ordner importieren</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Every menu and CD image in the folder, not in its sub-folders</source>
        <translation>Alle Menüs und CD-Abbilder im Ordner, nicht in seinen Unterordnern</translation>
    </message>
    <message>
        <location filename="../app/zelvador1.cpp" line="+185"/>
        <source>Zelvador database file not found.
Please locate the file by selecting Open from the file menu.</source>
        <translation>Zelvador-Datenbankdatei nicht gefunden.
Bitte wählen Sie die Datei über „Öffnen“ im Menü „Datei“.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Zelvador Database Error</source>
        <translation>Zelvador-Datenbankfehler</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
</context>
<context>
    <name>TMyAbout</name>
    <message>
        <location filename="../dialogs/about.cpp" line="+71"/>
        <source>About Zelvador Database</source>
        <translation>Über Zelvador Database</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../widgets/AboutText.h" line="+12"/>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Written for the Zelvador CD collectors</source>
        <translation>Geschrieben für die Sammler der Zelvador-CDs</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Questions and suggestions are welcome by email at</source>
        <translation>Fragen und Vorschläge sind per E-Mail willkommen an</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The latest version can always be downloaded from</source>
        <translation>Die neueste Version gibt es immer unter</translation>
    </message>
</context>
<context>
    <name>TOKBottomDlg</name>
    <message>
        <location filename="../dialogs/search.cpp" line="+45"/>
        <source>Find Text</source>
        <translation>Text suchen</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Text to find:</source>
        <translation>Zu suchender Text:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Text to find</source>
        <translation>Zu suchender Text</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TUpdateDlg</name>
    <message>
        <location filename="../dialogs/UpdateDlg.cpp" line="-13"/>
        <source>Database update confirmation</source>
        <translation>Aktualisierung bestätigen</translation>
    </message>
</context>
<context>
    <name>ZelvadorApplication</name>
    <message>
        <location filename="../app/ZelvadorApplication.cpp" line="+33"/>
        <source>Not enough memory</source>
        <translation>Nicht genügend Arbeitsspeicher</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
</TS>
