#include "PassedOver.h"

#include "platform/CountedText.h"
#include "platform/Utf8Text.h"

#include <QtGlobal>

namespace zv {

void PassedOver::add(const QString& name, int error) {
    if (count++ == 0) {
        first = name;
        firstError = error;
    }
}

QString PassedOver::names() const {
    QString name = codepage::escapeControls(first);
    if (count < 2)
        return name;
    return countedText("MenuReader", QT_TRANSLATE_N_NOOP("MenuReader", "%1 and %n other executable(s)"),
                       count - 1, "%1 and %n other executable", "%1 and %n other executables")
        .arg(name);
}

QString PassedOver::pastTheEnd(const QString& image) const {
    return countedText("MenuReader",
                       QT_TRANSLATE_N_NOOP("MenuReader",
                                           "%1 in the CD image %2 lie(s) past the image's end; passed over"),
                       count, "%1 in the CD image %2 lies past the image's end; passed over",
                       "%1 in the CD image %2 lie past the image's end; passed over")
        .arg(names(), image);
}

QString PassedOver::unreadable(const QString& image, const QString& reason) const {
    // One English text for one and for several; other languages may need a plural verb.
    const char* source =
        QT_TRANSLATE_N_NOOP("MenuReader", "Unable to read %1 from the CD image %2%3; passed over");
    return countedText("MenuReader", source, count, source, source).arg(names(), image, reason);
}

} // namespace zv
