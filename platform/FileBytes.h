#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class QFileDevice;
class QIODevice;

namespace zv {

// Small steps of the file writers, each throwing ZVError with the system's reason.

// Flushes file and has the system write it to disk.
void syncToDisk(QFileDevice& file);

// Has the system write folder's entries (a file renamed into it) to disk; a system that
// cannot sync a folder is left to keep them as it does.
void syncFolder(const QString& folder);

// Reads from (open for reading) from its start in pieces of a copy's size, handing each to take
// with its offset; returns how many bytes there were.
qint64 readInPieces(QIODevice& from,
                    const std::function<void(const char* bytes, qint64 offset, qint64 size)>& take);

// Writes every byte of from over the start of to and cuts to to that size; both are open, from
// for reading, to for writing. Neither position matters.
void copyFileBytes(QFileDevice& from, QFileDevice& to);

// The system's text for errno.
QString systemReason(int error);

} // namespace zv
