#include "FileDialog.h"

#include "widgets/MessageBox.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <utility>

namespace zv {

namespace {

// The file chosen as path, or, when none is there, an existing one whose name differs only in
// the case of its suffix ("zelvador.ZDB" for "zelvador.zdb").
QString withSuffixCaseOnDisk(const QString& path) {
    const QFileInfo chosen(path);
    if (chosen.exists() || chosen.suffix().isEmpty())
        return path;
    const QString base = chosen.completeBaseName() + u'.';
    const QStringList names = chosen.dir().entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names)
        if (name.startsWith(base) && name.mid(base.size()).compare(chosen.suffix(), Qt::CaseInsensitive) == 0)
            return chosen.dir().filePath(name);
    return path;
}

} // namespace

FileDialog::FileDialog(QWidget* parent) : QFileDialog(parent) {
    // Qt's own dialog, so that every desktop (and every test) sees the same thing.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::ReadOnly, false);
}

void FileDialog::accept() {
    QStringList files = selectedFiles();
    // "zelvador" typed beside zelvador.ZDB: the default suffix the dialog added is in the other case.
    if (acceptMode() == QFileDialog::AcceptOpen && files.size() == 1) {
        if (const QString onDisk = withSuffixCaseOnDisk(files.first()); onDisk != files.first()) {
            // The dialog leaves the typed name alone while its edit has the focus.
            if (QWidget* focused = focusWidget())
                focused->clearFocus();
            selectFile(onDisk);
            files = selectedFiles();
        }
    }
    if (!files.isEmpty()) {
        const QString folder = QFileInfo(files.first()).absolutePath();
        if (!QFileInfo(folder).isDir()) {
            // Qt's own words for it, in the user's language where Qt's translation has them; the
            // context named through a variable keeps them out of our own translation.
            const char* const qtContext = "QFileDialog";
            const QString text = QCoreApplication::translate(
                qtContext, "%1\nDirectory not found.\nPlease verify the correct directory name was given.");
            showMessageBox(this, {text.arg(QDir::toNativeSeparators(folder)), windowTitle(),
                                  QMessageBox::Warning, QMessageBox::Ok});
            return;
        }
        if (const QString refusal = acceptCheck ? acceptCheck(files.first()) : QString();
            !refusal.isEmpty()) {
            showMessageBox(this, {refusal, windowTitle(), QMessageBox::Warning, QMessageBox::Ok});
            return;
        }
    }
    QFileDialog::accept();
}

void FileDialog::done(int result) {
    QFileDialog::done(result);
    // A completion list left open (or opened late, when the folder has been read in the
    // background) would stay on the screen and take the next click: the list goes with the
    // dialog, and its completer is cut off from the name edit until the dialog is shown again.
    for (QCompleter* completer : findChildren<QCompleter*>()) {
        if (QAbstractItemView* popup = completer->popup())
            popup->hide();
        if (QWidget* edit = completer->widget()) {
            detachedCompleters.append({completer, edit});
            completer->setWidget(nullptr);
        }
    }
}

void FileDialog::showEvent(QShowEvent* event) {
    QFileDialog::showEvent(event);
    for (const auto& [completer, edit] : std::exchange(detachedCompleters, {}))
        if (completer && edit)
            completer->setWidget(edit);
}

} // namespace zv
