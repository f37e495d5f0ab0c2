/*
 * Decodes stored bytes into text for the views.
 */
#include "DisplayText.h"

#include "platform/CodePage.h"

namespace zv {

QString displayText(const TextView& text) {
    return text ? codepage::decode(*text) : QString();
}

QString displayLines(std::string_view bytes) {
    QString text = codepage::decode(bytes);
    // Pairs go first; otherwise "\r\n" would end up as two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace zv
