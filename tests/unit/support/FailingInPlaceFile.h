#pragma once

// A failing double under the in-place road of a save: the steps it names fail with the system's
// "Input/output error", after doing what a failing disk may still have done (a failing write or
// sync has written its bytes; a failing truncate or reserve has done nothing).

#include "platform/Errors.h"
#include "platform/InPlaceFile.h"

#include <QString>
#include <QStringList>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace zvtest {

// The calls that fail, counted from 1 for each kind of step over the whole run:
// "write:1,2 sync:1 truncate:1 reserve:1".
using InPlaceFaults = std::map<std::string, std::set<int>>;

inline InPlaceFaults parseInPlaceFaults(const QString& text) {
    InPlaceFaults faults;
    for (const QString& kind : text.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = kind.split(u':');
        if (parts.size() != 2)
            continue;
        for (const QString& number : parts[1].split(u',', Qt::SkipEmptyParts))
            faults[parts[0].toStdString()].insert(number.toInt());
    }
    return faults;
}

class FailingInPlaceFile : public zv::InPlaceFile {
public:
    // onFailure runs when a step fails, after what the step still did and before it throws.
    FailingInPlaceFile(std::unique_ptr<zv::InPlaceFile> system, std::shared_ptr<InPlaceFaults> faults,
                       std::shared_ptr<std::map<std::string, int>> counts, std::function<void()> onFailure)
        : system(std::move(system)), faults(std::move(faults)), counts(std::move(counts)),
          onFailure(std::move(onFailure)) {}

    void reserve(qint64 size) override {
        if (fails("reserve"))
            fail();
        system->reserve(size);
    }
    qint64 write(qint64 offset, const char* bytes, qint64 size) override {
        const qint64 written = system->write(offset, bytes, size);
        if (fails("write"))
            fail();
        return written;
    }
    void truncate(qint64 size) override {
        if (fails("truncate"))
            fail();
        system->truncate(size);
    }
    void sync() override {
        system->sync();
        if (fails("sync"))
            fail();
    }

private:
    bool fails(const std::string& kind) {
        const int call = ++(*counts)[kind];
        return (*faults)[kind].count(call) > 0;
    }
    [[noreturn]] void fail() {
        if (onFailure)
            onFailure();
        throw zv::ZVError(QString::fromLocal8Bit(std::strerror(EIO)));
    }

    std::unique_ptr<zv::InPlaceFile> system;
    std::shared_ptr<InPlaceFaults> faults;
    std::shared_ptr<std::map<std::string, int>> counts;
    std::function<void()> onFailure;
};

// From now on every in-place write of this process goes through a FailingInPlaceFile with these
// faults; the calls are counted across writes. failInPlaceSteps({}) fails nothing.
inline void failInPlaceSteps(const InPlaceFaults& faults, std::function<void()> onFailure = {}) {
    auto shared = std::make_shared<InPlaceFaults>(faults);
    auto counts = std::make_shared<std::map<std::string, int>>();
    zv::setInPlaceFileMaker([shared, counts, onFailure](std::unique_ptr<zv::InPlaceFile> system) {
        return std::make_unique<FailingInPlaceFile>(std::move(system), shared, counts, onFailure);
    });
}

} // namespace zvtest
