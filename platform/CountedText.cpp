#include "CountedText.h"

#include <QCoreApplication>

namespace zv {

namespace {

QString withCount(const char* text, int count) {
    return QString::fromUtf8(text).replace(QStringLiteral("%n"), QString::number(count));
}

} // namespace

QString countedText(const char* context, const char* source, int count, const char* englishOne,
                    const char* englishSeveral) {
    // Qt answers an untranslated text with its source, %n filled in; any other answer is a
    // translation.
    QString translated = QCoreApplication::translate(context, source, nullptr, count);
    if (translated != withCount(source, count))
        return translated;
    return withCount(count == 1 ? englishOne : englishSeveral, count);
}

} // namespace zv
