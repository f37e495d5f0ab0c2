#pragma once

#include "core/Prompts.h"

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace zv {

// The progress of a long import: which source of how many, which entry of its menu of how many,
// with Cancel. It shows itself only once the import has taken longer than the delay.
class ImportProgress : public ImportProgressReport {
public:
    ImportProgress(QWidget* parent, int sources, int delayMs);
    ~ImportProgress() override;
    ImportProgress(const ImportProgress&) = delete;
    ImportProgress& operator=(const ImportProgress&) = delete;

    void sourceStarted(const QString& source) override;
    void menuEntries(int count) override;
    // After each entry; true once the user has asked to stop.
    bool entryDone() override;
    void questionAsked() override;

private:
    void update();

    QWidget* parent;
    int delayMs;
    QElapsedTimer clock;
    // Made once the delay is over.
    std::unique_ptr<QProgressDialog> dialog;
    int sources;
    int source = 0;
    QString sourceName;
    int entries = 0;
    int entry = 0;
};

} // namespace zv
