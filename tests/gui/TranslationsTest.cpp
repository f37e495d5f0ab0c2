// The user's language for Qt's own words: its dialogs' buttons in German under a German locale,
// in English without one.
#include "app/Translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

QString cancelText() {
    const QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    return buttons.button(QDialogButtonBox::Cancel)->text().remove(u'&');
}

TEST(Translations, QtsOwnDialogWordsFollowTheLocale) {
    const struct {
        const char* locale;
        QString cancel;
    } rows[] = {{"de_DE", QStringLiteral("Abbrechen")}, {"en_GB", QStringLiteral("Cancel")}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.locale);
        QTranslator* installed = zv::installTranslations(*qApp, QLocale(QString::fromLatin1(row.locale)));
        EXPECT_EQ(cancelText(), row.cancel);
        if (installed) {
            QCoreApplication::removeTranslator(installed);
            delete installed;
        }
    }
    // A language Qt has no words for keeps them English.
    EXPECT_EQ(zv::installTranslations(*qApp, QLocale(QStringLiteral("tlh"))), nullptr);
    EXPECT_EQ(cancelText(), QStringLiteral("Cancel"));
}

} // namespace
