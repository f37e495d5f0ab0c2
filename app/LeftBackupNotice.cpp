#include "LeftBackupNotice.h"

#include "widgets/MessageBox.h"

#include "platform/Errors.h"
#include "platform/RestoreBackup.h"
#include <QCoreApplication>

namespace {

QString fileError() {
    return QCoreApplication::translate("LeftBackupNotice", "File Error");
}

// Restore, Discard or Later (Enter, Esc and the close box: Later, which keeps it as it is).
QMessageBox::StandardButton askAbout(QWidget* parent, const zv::LeftBackup& left) {
    zv::MessageBoxRequest question{zv::leftBackupMessage(left), fileError(), QMessageBox::Warning,
                                   QMessageBox::Discard | QMessageBox::Cancel};
    if (zv::canRestore(left)) {
        question.text =
            QCoreApplication::translate(
                "LeftBackupNotice", "An earlier save of %1 did not finish, so that file may be damaged. Its "
                                    "contents from before that save are kept in %2.\n\nRestore puts them "
                                    "back over the file; Discard removes them; Later keeps them as they are.")
                .arg(left.file, left.backup);
        question.buttons |= QMessageBox::Yes;
        question.buttonTexts.emplace_back(QMessageBox::Yes,
                                          QCoreApplication::translate("LeftBackupNotice", "Restore"));
    }
    question.buttonTexts.emplace_back(QMessageBox::Cancel,
                                      QCoreApplication::translate("LeftBackupNotice", "Later"));
    question.defaultButton = QMessageBox::Cancel;
    question.escapeButton = QMessageBox::Cancel;
    return zv::showMessageBox(parent, question);
}

bool discardConfirmed(QWidget* parent, const zv::LeftBackup& left) {
    zv::MessageBoxRequest question{
        QCoreApplication::translate(
            "LeftBackupNotice",
            "Remove %1, the contents of %2 from before the save that did not finish? They cannot be "
            "got back afterwards.")
            .arg(left.backup, left.file),
        fileError(), QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No};
    question.defaultButton = QMessageBox::No;
    question.escapeButton = QMessageBox::No;
    return zv::showMessageBox(parent, question) == QMessageBox::Yes;
}

void restore(QWidget* parent, const zv::LeftBackup& left) {
    try {
        zv::restoreLeftBackup(left);
    } catch (const zv::ZVError& error) {
        zv::showMessageBox(
            parent, {QCoreApplication::translate("LeftBackupNotice",
                                                 "Unable to restore %1 from %2\n%3 The backup is kept.")
                         .arg(left.file, left.backup, error.text()),
                     fileError(), QMessageBox::Warning, QMessageBox::Ok});
    }
}

} // namespace

void showLeftBackups(QWidget* parent) {
    for (const zv::LeftBackup& left : zv::leftBackups()) {
        const QMessageBox::StandardButton answer = askAbout(parent, left);
        if (answer == QMessageBox::Yes)
            restore(parent, left);
        else if (answer == QMessageBox::Discard && discardConfirmed(parent, left))
            zv::discardLeftBackup(left);
    }
}
