#pragma once

#include "catalogue/Database.h"

#include <QBuffer>

// What the menu targets do with the titles they read: the writers must take whatever the
// readers let in.
inline void SaveAndExport(zv::ZVDatabase& database) {
    database.SortByName();
    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    database.SaveToFile(saved);
    QBuffer exported;
    exported.open(QIODevice::WriteOnly);
    database.ExportToFile(exported);
}
