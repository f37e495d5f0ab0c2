#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zv {

namespace {

QTranslator* install(QCoreApplication& application, const QLocale& locale, const QString& name,
                     const QString& folder) {
    auto* translator = new QTranslator(&application);
    // Tried in the order of the user's languages.
    if (!translator->load(locale, name, QStringLiteral("_"), folder)) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace

QTranslator* installTranslations(QCoreApplication& application, const QLocale& locale) {
    return install(application, locale, QStringLiteral("qtbase"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QTranslator* installOwnTranslation(QCoreApplication& application, const QLocale& locale) {
    return install(application, locale, QStringLiteral("zelvador"), QStringLiteral(":/i18n"));
}

} // namespace zv
