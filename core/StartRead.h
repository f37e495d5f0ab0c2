#pragma once

#include <QString>
#include <exception>
#include <memory>
#include <optional>
#include <thread>

#include "platform/FileIdentity.h"

class QFile;

namespace zv {

class ZVDatabase;

// The catalogue the window opens at start, read on a thread of its own while Qt starts: begun
// from the first lines of main, taken over by the document's open of that same file. One at a
// time; it lives as long as main's scope, which waits for the read when it ends.
class StartRead {
public:
    // Begins reading the regular file at path (nothing for anything else).
    explicit StartRead(const QString& path);
    ~StartRead();
    StartRead(const StartRead&) = delete;
    StartRead& operator=(const StartRead&) = delete;

    // When file (open for reading, by the name path) is the file a start read was begun for, unchanged since
    // it was read, waits for that read and makes database (new) what it read, passing on its error once.
    // False otherwise, database untouched: the caller reads the file itself.
    static bool TakeInto(ZVDatabase& database, QFile& file, const QString& path);

private:
    void read();

    QString path;
    std::optional<FileIdentity> identity;
    std::unique_ptr<ZVDatabase> database;
    std::exception_ptr error;
    bool taken = false;
    std::thread thread;
};

} // namespace zv
