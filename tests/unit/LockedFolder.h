#pragma once

// A catalogue in a folder of the test's own for a user who is "nobody" when the tests run as root
// (root may write any folder), and the programs run as that user.

#include "catalogue/Database.h"
#include "catalogue/WriteToPath.h"
#include "unit/support/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

namespace zvtest {

// How the folder of the catalogue lets the user save it.
enum class Road {
    // The user may write the folder: a save writes a temporary file and renames it over.
    Replacing,
    // The user may not: a save overwrites the file in place.
    InPlace,
};

// A folder holding a catalogue the user may write, and a cache folder of the user's own. By
// default the user may not write the folder itself.
struct LockedFolder {
    QTemporaryDir root;
    QString folder;
    QString path;
    QString cache;
    QString backups;

    explicit LockedFolder(zv::ZVDatabase& catalogue, Road road = Road::InPlace) {
        folder = root.filePath("locked");
        path = folder + "/zelvador.zdb";
        cache = root.filePath("cache");
        backups = cache + "/zelvador/save-backups";
        QFile::setPermissions(root.path(), QFile::Permissions(0x7755));
        QDir().mkpath(folder);
        QDir().mkpath(cache);
        zv::saveCatalogueFile(catalogue, path);
        for (const QString& own : {path, cache, folder})
            handToUser(own);
        const QFile::Permissions readable =
            QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther;
        QFile::setPermissions(folder, road == Road::InPlace ? readable : readable | QFileDevice::WriteOwner);
    }
    ~LockedFolder() { QFile::setPermissions(folder, QFile::Permissions(0x7700)); }

    QStringList folderFiles() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }
    // What the cache folder holds: backups, their notes, scratch files.
    QStringList cacheFiles() const { return QDir(backups).entryList(QDir::Files | QDir::Hidden); }
    QString backupOf() const {
        const QStringList found = QDir(backups).entryList({"*.backup"}, QDir::Files);
        return found.size() == 1 ? backups + u'/' + found[0] : QString();
    }
};

// Runs work in a child as the user, with the locked folder's cache as the user's.
inline ChildResult runWithCache(const LockedFolder& locked, const std::function<std::string()>& work) {
    return runAsUser([&] {
        qputenv("XDG_CACHE_HOME", QFile::encodeName(locked.cache));
        return work();
    });
}

// How a program ended under a command line built for the user, a file-size limit and the locked
// folder's cache: its exact status, or 128 plus the signal that ended it.
struct ToolEnd {
    int status = -1;
    std::string err;
};

inline QStringList asUser(const QStringList& command, std::optional<int> fileSizeLimit) {
    QStringList line;
    if (::geteuid() == 0)
        line << "setpriv"
             << "--reuid=65534"
             << "--regid=65534"
             << "--clear-groups"
             << "--";
    if (fileSizeLimit)
        line << "prlimit" << QStringLiteral("--fsize=%1:%1").arg(*fileSizeLimit) << "--";
    return line + command;
}

// Starts command (the program and its arguments) as the user.
inline void startProgram(QProcess& process, const LockedFolder& locked, const QStringList& command,
                         std::optional<int> fileSizeLimit = std::nullopt,
                         const QProcessEnvironment& base = QProcessEnvironment::systemEnvironment()) {
    QProcessEnvironment environment = base;
    environment.insert("XDG_CACHE_HOME", locked.cache);
    process.setProcessEnvironment(environment);
    // Ignored before exec, so that the limit makes writes fail instead of killing the program.
    process.start("/bin/sh",
                  QStringList{"-c", "trap '' XFSZ; exec \"$@\"", "sh"} + asUser(command, fileSizeLimit));
    process.closeWriteChannel();
}

inline void startTool(QProcess& process, const LockedFolder& locked, const QStringList& args,
                      std::optional<int> fileSizeLimit = std::nullopt) {
    startProgram(process, locked, QStringList{ZV_BIN_DIR "/zvtool"} + args, fileSizeLimit);
}

inline ToolEnd endOf(QProcess& process) {
    if (!process.waitForFinished(120000))
        return {-1, "did not end"};
    const int status =
        process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 128 + process.exitCode();
    return {status, process.readAllStandardError().toStdString()};
}

inline ToolEnd runTool(const LockedFolder& locked, const QStringList& args,
                       std::optional<int> fileSizeLimit = {}) {
    QProcess process;
    startTool(process, locked, args, fileSizeLimit);
    return endOf(process);
}

} // namespace zvtest
