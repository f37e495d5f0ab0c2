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

} // namespace zv
