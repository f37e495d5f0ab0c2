#pragma once

#include <QString>

class QFileDevice;

namespace zv {

// Small steps of the file writers, each throwing ZVError with the system's reason.

// Flushes file and has the system write it to disk.
void syncToDisk(QFileDevice& file);

// Has the system write folder's entries (a file renamed into it) to disk; a system that
// cannot sync a folder is left to keep them as it does.
void syncFolder(const QString& folder);

// Writes every byte of from over the start of to and cuts to to that size; both are open, from
// for reading, to for writing. Neither position matters.
void copyFileBytes(QFileDevice& from, QFileDevice& to);

// The system's text for errno.
QString systemReason(int error);

} // namespace zv
