#pragma once

#include <QString>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "catalogue/KeptIndex.h"
#include "platform/FileIdentity.h"

class QFile;

namespace zv {

class ZVDatabase;

// The rest of a start read whose first screen was taken: the whole catalogue, read on after it.
class StartRest {
public:
    struct Shared;
    explicit StartRest(std::shared_ptr<Shared> shared) : shared(std::move(shared)) {}

    bool isDone() const;
    // Waits for the rest and makes database (new) the whole catalogue read, passing on its error.
    void takeInto(ZVDatabase& database);
    // Runs done once when the rest is read: on the reading thread, under a lock that whenDone
    // takes too (so done may only post), or at once when it is read already. None forgets it: done
    // is not run after whenDone returns.
    void whenDone(std::function<void()> done);

private:
    std::shared_ptr<Shared> shared;
};

// The catalogue the window opens at start, read on a thread of its own while Qt starts: begun
// from the first lines of main, taken over by the document's open of that same file. One at a
// time; it lives as long as main's scope, which waits for the read when it ends. With a kept
// index, its first screen is read first and may be taken alone, the rest following.
class StartRead {
public:
    // How many records in catalogue order a first screen holds: more rows than a screen shows.
    static constexpr std::size_t kFirstRecords = 4096;

    // Begins reading the regular file at path (nothing for anything else).
    explicit StartRead(const QString& path);
    ~StartRead();
    StartRead(const StartRead&) = delete;
    StartRead& operator=(const StartRead&) = delete;

    // When file (open for reading, by the name path) is the file a start read was begun for, unchanged since
    // it was read, waits for that read and makes database (new) what it read. False otherwise, and
    // for a read that failed, database untouched: the caller reads the file itself.
    static bool TakeInto(ZVDatabase& database, QFile& file, const QString& path);

    // The same for a read whose first screen came from a kept index: waits for the first screen
    // alone and gives it with the rest to come. Nothing when it has none (no index kept, another
    // file): TakeInto then takes the whole read as before.
    struct Started {
        FirstScreen first;
        StartRest rest;
    };
    static std::optional<Started> TakeFirstScreen(QFile& file, const QString& path);

private:
    void read();
    // This start read, when file and name are its file unchanged.
    static StartRead* forFile(QFile& file, const QString& name);

    QString path;
    std::shared_ptr<StartRest::Shared> shared;
    std::thread thread;
};

} // namespace zv
