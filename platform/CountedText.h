#pragma once

#include <QString>

namespace zv {

// A message that counts something, in the user's language where a translation gives its plural
// forms for the numerus source (marked with QT_TRANSLATE_N_NOOP so that lupdate finds it).
// Without a translation it is the English text for one or for several, as the message always read,
// with %n replaced by the count: "(s)" in the source never reaches the user.
QString countedText(const char* context, const char* source, int count, const char* englishOne,
                    const char* englishSeveral);

} // namespace zv
