#include "SaveBackup.h"

#include "Errors.h"
#include "FileBytes.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace zv {

namespace {

const QString kBackupSuffix = QStringLiteral(".backup");
const QString kNoteSuffix = QStringLiteral(".file");
const QString kScratchSuffix = QStringLiteral(".new");

// Shared by the window and zvtool, whatever the application's name.
QString backupFolder() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/zelvador/save-backups");
}

// The same file by any of its names.
QString fileKey(const QString& path) {
    const QFileInfo info(path);
    // Resolves symbolic links, so two names of one file lead to one backup; the result is empty
    // when the file does not exist, hence the absolute path instead.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// The file's name, so that a user looking in the folder sees whose backup it is, and a hash of
// its whole path, so that files of one name in different folders do not meet.
QString stemOf(const QString& folder, const QString& path) {
    const QString key = fileKey(path);
    // Sixteen hex digits are the first 8 bytes of the digest: "/a/x.dat" becomes "x.dat." plus
    // those digits.
    const QByteArray hash =
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return folder + u'/' + QFileInfo(key).fileName() + u'.' + QString::fromLatin1(hash);
}

QString noteOf(const QString& backup) {
    // Cuts by length without looking, so the argument has to end in kBackupSuffix: "x.backup"
    // gives "x.file".
    return backup.left(backup.size() - kBackupSuffix.size()) + kNoteSuffix;
}

LeftBackup leftBackupAt(const QString& backup) {
    QFile note(noteOf(backup));
    const QString file = note.open(QIODevice::ReadOnly) ? QString::fromUtf8(note.readAll()) : QString();
    return {file.isEmpty() ? QCoreApplication::translate("Saving", "(a file whose name was not kept)") : file,
            backup};
}

void writeNote(const QString& stem, const QString& key) {
    QSaveFile note(stem + kNoteSuffix);
    const QByteArray bytes = key.toUtf8();
    if (!note.open(QIODevice::WriteOnly) || note.write(bytes) != bytes.size() || !note.commit())
        throw ZVError(note.errorString());
}

// What a killed write left half made: a backup that never got its name, a scratch file.
void removeHalfMade(const QString& stem) {
    const QFileInfo stemInfo(stem);
    QDir folder = stemInfo.dir();
    const QString name = stemInfo.fileName();
    // The dot after each suffix keeps a finished "name.backup" out of the match. Hidden entries
    // are included because a file whose name starts with a dot gives its backup such a name too.
    for (const QString& half : folder.entryList(
             {name + kBackupSuffix + QStringLiteral(".*"), name + kScratchSuffix + QStringLiteral(".*")},
             QDir::Files | QDir::Hidden))
        folder.remove(half);
}

void makeFolder(const QString& folder) {
    if (folder.isEmpty())
        throw ZVError(
            QCoreApplication::translate("Saving", "there is no cache folder for the backup of the old file"));
    if (!QDir().mkpath(folder))
        throw ZVError(
            QCoreApplication::translate("Saving", "cannot make the folder %1 for the backup of the old file")
                .arg(folder));
    // The backups hold the user's catalogues.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void copyInto(const QString& backupPath, QFileDevice& original) {
    // QSaveFile writes under a temporary name and renames on commit, so an exception before that
    // leaves nothing at backupPath.
    QSaveFile copy(backupPath);
    if (!copy.open(QIODevice::WriteOnly))
        throw ZVError(copy.errorString());
    copyFileBytes(original, copy);
    syncToDisk(copy);
    if (!copy.commit())
        throw ZVError(copy.errorString());
}

} // namespace

std::optional<LeftBackup> leftBackupOf(const QString& path) {
    const QString folder = backupFolder();
    if (folder.isEmpty())
        return std::nullopt;
    const QString backup = stemOf(folder, path) + kBackupSuffix;
    if (!QFileInfo::exists(backup))
        return std::nullopt;
    return leftBackupAt(backup);
}

std::vector<LeftBackup> leftBackups() {
    std::vector<LeftBackup> found;
    const QString folder = backupFolder();
    if (folder.isEmpty())
        return found;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({u'*' + kBackupSuffix}, QDir::Files | QDir::Hidden, QDir::Name))
        found.push_back(leftBackupAt(dir.filePath(name)));
    return found;
}

QString leftBackupNote(const LeftBackup& left) {
    return noteOf(left.backup);
}

QString leftBackupMessage(const LeftBackup& left) {
    return QCoreApplication::translate(
               "Saving", "An earlier save of %1 did not finish, so that file may be damaged. Its contents "
                         "from before that save are kept in %2: copy it over the file to get them back, "
                         "then remove it.")
        .arg(left.file, left.backup);
}

SaveBackup::SaveBackup(const QString& path, QFileDevice& original) {
    const QString folder = backupFolder();
    makeFolder(folder);
    stem = stemOf(folder, path);
    const QString backupPath = stem + kBackupSuffix;
    if (QFileInfo::exists(backupPath))
        throw ZVError(leftBackupMessage(leftBackupAt(backupPath)) +
                      QCoreApplication::translate(
                          "Saving", " The file is not written in place again while that backup is there."));
    removeHalfMade(stem);
    writeNote(stem, fileKey(path));
    try {
        copyInto(backupPath, original);
        syncFolder(folder);
    } catch (...) {
        remove();
        throw;
    }
    backup.setFileName(backupPath);
    if (!backup.open(QIODevice::ReadOnly))
        throw ZVError(backup.errorString());
}

SaveBackup::~SaveBackup() = default;

std::unique_ptr<QTemporaryFile> SaveBackup::scratchFile() const {
    auto scratch = std::make_unique<QTemporaryFile>(stem + kScratchSuffix + QStringLiteral(".XXXXXX"));
    if (!scratch->open())
        throw ZVError(scratch->errorString());
    return scratch;
}

void SaveBackup::remove() {
    backup.close();
    // The backup goes before the note: stopping in between leaves a lone note, which is ignored,
    // and not a backup without its file's name.
    QFile::remove(stem + kBackupSuffix);
    QFile::remove(stem + kNoteSuffix);
}

} // namespace zv
