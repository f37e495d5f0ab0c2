#pragma once

#include <QString>

namespace zv {

// Executables of a CD image passed over for one reason, told in one message: a root of thousands
// of hostile records must not bring thousands of boxes.
class PassedOver {
public:
    void add(const QString& name, int error = 0);
    bool any() const { return count > 0; }
    // "A.EXE", "A.EXE and 1 other executable", "A.EXE and 3 other executables".
    QString names() const;
    // The system's error of the first one; 0 for none.
    int error() const { return firstError; }
    // "A.EXE in the CD image X lies past the image's end; passed over" ("lie" for several).
    QString pastTheEnd(const QString& image) const;
    // "Unable to read A.EXE from the CD image X: reason; passed over".
    QString unreadable(const QString& image, const QString& reason) const;

private:
    QString first;
    int firstError = 0;
    int count = 0;
};

} // namespace zv
