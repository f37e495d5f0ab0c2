/*
 * Pushes a wait cursor on construction and pops it on destruction, so nested objects balance.
 */
#include "BusyCursor.h"

#include <QApplication>
#include <QCursor>

namespace zv {

BusyCursor::BusyCursor() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor() {
    QApplication::restoreOverrideCursor();
}

} // namespace zv
