#include "InPlaceFile.h"

#include "Errors.h"
#include "FileBytes.h"
#include "System.h"

#include <QFileDevice>
#include <utility>

namespace zv {

namespace {

class SystemFile : public InPlaceFile {
public:
    explicit SystemFile(QFileDevice& target) : target(target) {}

    void reserve(qint64 size) override {
        if (size <= target.size())
            return;
        const int error = sys::preallocate(target.handle(), size);
        if (error != 0)
            throw ZVError(systemReason(error));
    }

    qint64 write(qint64 offset, const char* bytes, qint64 size) override {
        if (!target.seek(offset))
            throw ZVError(target.errorString());
        const qint64 written = target.write(bytes, size);
        if (written <= 0 || !target.flush())
            throw ZVError(target.errorString());
        return written;
    }

    void truncate(qint64 size) override {
        if (!target.resize(size))
            throw ZVError(target.errorString());
    }

    void sync() override { syncToDisk(target); }

private:
    QFileDevice& target;
};

InPlaceFileMaker& maker() {
    static InPlaceFileMaker installed;
    return installed;
}

} // namespace

std::unique_ptr<InPlaceFile> systemInPlaceFile(QFileDevice& target) {
    return std::make_unique<SystemFile>(target);
}

void setInPlaceFileMaker(InPlaceFileMaker made) {
    maker() = std::move(made);
}

std::unique_ptr<InPlaceFile> throughMaker(std::unique_ptr<InPlaceFile> own) {
    return maker() ? maker()(std::move(own)) : std::move(own);
}

} // namespace zv
