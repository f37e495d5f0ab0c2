#pragma once

#include <QLocale>

class QCoreApplication;
class QTranslator;

namespace zv {

// Qt's own translations (qtbase_*.qm from Qt's translations folder, so that its dialogs and
// buttons speak the user's language) for the user's languages, as the system's locale gives them
// (LANGUAGE, LC_ALL, LANG). Returns the translator installed (owned by the application), or none
// when Qt has no translation for those languages.
QTranslator* installTranslations(QCoreApplication& application, const QLocale& locale = QLocale::system());

// The window's own translation (zelvador_*.qm, built into the program) for the user's languages;
// none for English, whose texts are the sources. Returns the translator installed, or none.
QTranslator* installOwnTranslation(QCoreApplication& application, const QLocale& locale = QLocale::system());

} // namespace zv
