#include "ImportProgress.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProgressDialog>
#include <algorithm>

namespace zv {

namespace {

// Steps of the bar per source, shared out among its entries.
constexpr int kStepsPerSource = 1000;

} // namespace

ImportProgress::ImportProgress(QWidget* parent, int sources, int delayMs)
    : parent(parent), delayMs(delayMs), sources(std::max(sources, 1)) {
    clock.start();
}

ImportProgress::~ImportProgress() = default;

void ImportProgress::sourceStarted(const QString& path) {
    ++source;
    sourceName = QFileInfo(path).fileName();
    entries = 0;
    entry = 0;
    update();
}

void ImportProgress::menuEntries(int count) {
    entries += count;
    update();
}

bool ImportProgress::entryDone() {
    ++entry;
    update();
    return dialog && dialog->wasCanceled();
}

void ImportProgress::questionAsked() {
    update();
}

void ImportProgress::update() {
    if (!dialog) {
        // A short import shows nothing; no timer runs meanwhile (not even while a question is asked).
        if (clock.elapsed() < delayMs)
            return;
        dialog = std::make_unique<QProgressDialog>(parent);
        dialog->setObjectName(QStringLiteral("ImportProgress"));
        dialog->setWindowTitle(QCoreApplication::translate("ImportProgress", "Import"));
        dialog->setCancelButtonText(QCoreApplication::translate("ImportProgress", "Cancel"));
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setMinimumDuration(0);
        dialog->setRange(0, sources * kStepsPerSource);
        dialog->show();
    }
    const int done = std::max(source - 1, 0) * kStepsPerSource +
                     (entries > 0 ? std::min(entry, entries) * kStepsPerSource / entries : 0);
    QString text = QCoreApplication::translate("ImportProgress", "Source %1 of %2: %3")
                       .arg(std::max(source, 1))
                       .arg(sources)
                       .arg(sourceName);
    // Counted as people count: the entry being read, from 1.
    if (entries > 0)
        text += QCoreApplication::translate("ImportProgress", "\nEntry %1 of %2")
                    .arg(std::min(entry + 1, entries))
                    .arg(entries);
    dialog->setLabelText(text);
    dialog->setValue(done);
    // The dialog is drawn, and a click on Cancel taken, between two entries.
    QCoreApplication::processEvents();
}

} // namespace zv
