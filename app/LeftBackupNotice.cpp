/*
 * Gathers one message for each backup that leftBackups() reports and shows them in a single
 * warning box, separated by blank lines; with none, no box appears.
 */
#include "LeftBackupNotice.h"

#include "widgets/MessageBox.h"

#include "platform/SaveBackup.h"

#include <QStringList>

void showLeftBackups(QWidget* parent) {
    QStringList messages;
    for (const zv::LeftBackup& left : zv::leftBackups())
        messages.append(zv::leftBackupMessage(left));
    if (messages.isEmpty())
        return;
    zv::showMessageBox(parent, {messages.join(QStringLiteral("\n\n")), QStringLiteral("File Error"),
                                QMessageBox::Warning, QMessageBox::Ok});
}
