#pragma once

#include <QIODevice>
#include <QString>
#include <algorithm>

namespace zvtest {

// Takes a given number of bytes, then fails like a full disk, or (silent) just takes no more.
class FailingDevice : public QIODevice {
public:
    FailingDevice(qint64 capacity, bool silent) : capacity(capacity), silent(silent) {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override {
        if (capacity <= 0) {
            if (silent)
                return 0;
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 taken = std::min(size, capacity);
        capacity -= taken;
        return taken;
    }

private:
    qint64 capacity;
    bool silent;
};

} // namespace zvtest
