// The user's language for Qt's own words and the window's: its menus and its dialogs' buttons in
// German under a German locale, in English without one.
#include "app/Translations.h"
#include "app/zelvador1.h"
#include "catalogue/Category.h"
#include "catalogue/Database.h"
#include "core/CategoryText.h"
#include "core/DuplicateTitlesModel.h"
#include "dialogs/Unit2.h"
#include "dialogs/search.h"
#include "gui/support/WindowFixture.h"
#include "menuimport/MenuImport.h"
#include "menuimport/PassedOver.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using zvtest::ui;

// The window's German, installed while the object lives.
class German {
public:
    German() {
        loaded = translator.load(QLocale(QStringLiteral("de_DE")), QStringLiteral("zelvador"),
                                 QStringLiteral("_"), QStringLiteral(":/i18n"));
        if (loaded)
            QCoreApplication::installTranslator(&translator);
    }
    ~German() { QCoreApplication::removeTranslator(&translator); }
    German(const German&) = delete;
    German& operator=(const German&) = delete;
    bool loaded = false;

private:
    QTranslator translator;
};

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

// Run in a child process under the locale the parent sets: the window as the program starts it,
// with the languages the system's locale gives.
TEST(Translations, SystemLanguageProbe) {
    const QString fileMenu = qEnvironmentVariable("ZV_EXPECTED_FILE_MENU");
    if (fileMenu.isEmpty())
        GTEST_SKIP() << "run by SystemLocaleChoosesTheLanguage";
    QTranslator* qt = zv::installTranslations(*qApp);
    QTranslator* ours = zv::installOwnTranslation(*qApp);
    {
        TForm1 form;
        EXPECT_EQ(ui(form).File1->title().remove(u'&'), fileMenu);
        const auto* buttons = ui(form).OpenDialog1->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        ASSERT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text().remove(u'&'),
                  qEnvironmentVariable("ZV_EXPECTED_CANCEL"));
    }
    for (QTranslator* translator : {qt, ours})
        if (translator)
            QCoreApplication::removeTranslator(translator);
    delete qt;
    delete ours;
}

TEST(Translations, SystemLocaleChoosesTheLanguage) {
    const struct {
        const char* language;
        const char* lang;
        const char* fileMenu;
        const char* cancel;
    } rows[] = {{"de", "de_DE.UTF-8", "Datei", "Abbrechen"},
                {"de_DE:en", "de_DE.UTF-8", "Datei", "Abbrechen"},
                {"en", "C.UTF-8", "File", "Cancel"},
                {"", "C.UTF-8", "File", "Cancel"},
                {"", "de_DE.UTF-8", "Datei", "Abbrechen"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("LC_ALL"));
        environment.remove(QStringLiteral("LC_MESSAGES"));
        environment.insert(QStringLiteral("LANGUAGE"), QString::fromLatin1(row.language));
        environment.insert(QStringLiteral("LANG"), QString::fromLatin1(row.lang));
        environment.insert(QStringLiteral("ZV_EXPECTED_FILE_MENU"), QString::fromLatin1(row.fileMenu));
        environment.insert(QStringLiteral("ZV_EXPECTED_CANCEL"), QString::fromLatin1(row.cancel));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=Translations.SystemLanguageProbe")});
        const bool ended = child.waitForFinished(60000);
        const std::string output = child.readAll().toStdString();
        ASSERT_TRUE(ended) << output;
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
        EXPECT_EQ(child.exitCode(), 0) << output;
        EXPECT_EQ(output.find("[  SKIPPED ]"), std::string::npos) << output;
    }
}

// One text of a .ts file as lupdate and lrelease see it; where it was found is left out.
struct TsMessage {
    QString context;
    QString source;
    QString comment;
    QString type;
    QStringList translations;
    bool operator==(const TsMessage&) const = default;
    std::string named() const { return ("[" + context + "] " + source).toStdString(); }
};

std::vector<TsMessage> readTs(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    std::vector<TsMessage> messages;
    QXmlStreamReader xml(&file);
    QString context;
    TsMessage message;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView tag = xml.name();
        if (tag == u"name") {
            context = xml.readElementText();
        } else if (tag == u"message") {
            message = TsMessage{context, {}, {}, {}, {}};
        } else if (tag == u"source") {
            message.source = xml.readElementText();
        } else if (tag == u"comment") {
            message.comment = xml.readElementText();
        } else if (tag == u"translation") {
            // Either the text itself or one numerusform per plural form.
            message.type = xml.attributes().value(QStringLiteral("type")).toString();
            QString text;
            while (!xml.atEnd() &&
                   !(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == u"translation")) {
                if (xml.isCharacters())
                    text += xml.text();
                else if (xml.isStartElement() && xml.name() == u"numerusform")
                    message.translations.append(xml.readElementText());
            }
            if (message.translations.isEmpty())
                message.translations = {text};
            messages.push_back(message);
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return messages;
}

// The file without its locations: the lines a text sits on move with every edit around it, and
// a refresh catches them up; what is said and how it is translated must be current.
QString withoutLocations(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    lines.removeIf([](const QString& line) { return line.trimmed().startsWith(u"<location "); });
    return lines.join(u'\n');
}

bool contains(const std::vector<TsMessage>& messages, const TsMessage& wanted) {
    return std::find(messages.begin(), messages.end(), wanted) != messages.end();
}

// lupdate over the window's sources into a copy of a committed file: every text the window can
// show has its translation, and the committed file is what the refresh (update_translations) writes.
void expectCurrentAndComplete(const QString& committed) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString refreshed = folder.filePath(QFileInfo(committed).fileName());
    ASSERT_TRUE(QFile::copy(committed, refreshed));
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments = QStringLiteral(ZV_LUPDATE_OPTIONS).split(u' ', Qt::SkipEmptyParts);
    arguments << QStringLiteral("@" ZV_LUPDATE_SOURCES) << QStringLiteral("-ts") << refreshed;
    lupdate.start(QStringLiteral(ZV_LUPDATE), arguments);
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    const std::string output = lupdate.readAll().toStdString();
    ASSERT_EQ(lupdate.exitStatus(), QProcess::NormalExit) << output;
    ASSERT_EQ(lupdate.exitCode(), 0) << output;

    const std::vector<TsMessage> before = readTs(committed);
    const std::vector<TsMessage> after = readTs(refreshed);
    ASSERT_FALSE(after.empty()) << output;
    for (const TsMessage& message : after) {
        const bool translated = message.type.isEmpty() && !message.translations.isEmpty() &&
                                std::none_of(message.translations.begin(), message.translations.end(),
                                             [](const QString& text) { return text.isEmpty(); });
        EXPECT_TRUE(translated) << "no translation for " << message.named();
    }
    for (const TsMessage& message : before)
        EXPECT_TRUE(contains(after, message)) << "no longer in the sources, or changed: " << message.named();
    // Told in a line, not as two whole files.
    EXPECT_TRUE(withoutLocations(committed) == withoutLocations(refreshed))
        << committed.toStdString() << " is not what lupdate writes: ./build.sh translations";
}

TEST(Translations, EveryTranslationIsCurrentAndComplete) {
    const QDir folder(QStringLiteral(ZV_SOURCE_DIR "/translations"));
    const QStringList files = folder.entryList({QStringLiteral("*.ts")}, QDir::Files);
    EXPECT_TRUE(files.contains(QStringLiteral("zelvador_de.ts")));
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        expectCurrentAndComplete(folder.filePath(file));
    }
}

TEST(Translations, GermanIsComplete) {
    QFile ts(QStringLiteral(ZV_SOURCE_DIR "/translations/zelvador_de.ts"));
    ASSERT_TRUE(ts.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ts.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("<source>")));
    EXPECT_FALSE(text.contains(QStringLiteral("type=\"unfinished\"")));
    EXPECT_FALSE(text.contains(QStringLiteral("type=\"vanished\"")));
    EXPECT_FALSE(text.contains(QStringLiteral("type=\"obsolete\"")));
}

// Each menu's keys (the letter after '&') name one item each, in German as in English.
TEST(Translations, GermanMenusKeepUniqueAccelerators) {
    QTranslator german;
    ASSERT_TRUE(german.load(QLocale(QStringLiteral("de_DE")), QStringLiteral("zelvador"), QStringLiteral("_"),
                            QStringLiteral(":/i18n")));
    QCoreApplication::installTranslator(&german);
    {
        TForm1 form;
        const auto check = [](const QString& where, const QList<QAction*>& actions) {
            QSet<QChar> keys;
            for (const QAction* action : actions) {
                const qsizetype amp = action->text().indexOf(u'&');
                if (amp < 0 || amp + 1 >= action->text().size())
                    continue;
                const QChar key = action->text().at(amp + 1).toLower();
                EXPECT_FALSE(keys.contains(key))
                    << where.toStdString() << ": " << action->text().toStdString();
                keys.insert(key);
            }
        };
        EXPECT_EQ(ui(form).File1->title(), QStringLiteral("&Datei"));
        check(QStringLiteral("menu bar"), form.menuBar()->actions());
        for (const QMenu* menu : {ui(form).File1, ui(form).OpenRecent1, ui(form).Search1, ui(form).View1})
            check(menu->title(), menu->actions());
    }
    QCoreApplication::removeTranslator(&german);
}

// The core's messages follow the language too; without a translation they are the English sources.
TEST(Translations, TheUpdateQuestionInGermanAndInEnglish) {
    const QString english =
        QStringLiteral("Information from games on Zelvador 5 is already available in the database.\n\n"
                       "Do you want to update the information in the database ?");
    EXPECT_EQ(zv::UpdateQuestion(5, zv::kCategoryGame), english);
    QTranslator german;
    ASSERT_TRUE(german.load(QLocale(QStringLiteral("de_DE")), QStringLiteral("zelvador"), QStringLiteral("_"),
                            QStringLiteral(":/i18n")));
    QCoreApplication::installTranslator(&german);
    EXPECT_EQ(
        zv::UpdateQuestion(5, zv::kCategoryGame),
        QStringLiteral("Informationen über Spiele auf Zelvador 5 sind bereits in der Datenbank vorhanden.\n\n"
                       "Möchten Sie die Informationen in der Datenbank aktualisieren?"));
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(zv::UpdateQuestion(5, zv::kCategoryGame), english);
}

// German has one form for one and one for several; the English is the one it always was.
TEST(Translations, CountedMessagesTakeTheirPluralForms) {
    const QString image = QStringLiteral("/cds/a.iso");
    const QString reason = QStringLiteral(": E/A-Fehler");
    const struct {
        int count;
        const char* german;
        const char* english;
    } rows[] = {
        {1, "A.EXE im CD-Abbild /cds/a.iso liegt hinter dem Ende des Abbilds; übersprungen",
         "A.EXE in the CD image /cds/a.iso lies past the image's end; passed over"},
        {2,
         "A.EXE und 1 weitere ausführbare Datei im CD-Abbild /cds/a.iso liegen hinter dem Ende des Abbilds; "
         "übersprungen",
         "A.EXE and 1 other executable in the CD image /cds/a.iso lie past the image's end; passed over"},
        {3,
         "A.EXE und 2 weitere ausführbare Dateien im CD-Abbild /cds/a.iso liegen hinter dem Ende des "
         "Abbilds; übersprungen",
         "A.EXE and 2 other executables in the CD image /cds/a.iso lie past the image's end; passed over"},
        {6,
         "A.EXE und 5 weitere ausführbare Dateien im CD-Abbild /cds/a.iso liegen hinter dem Ende des "
         "Abbilds; übersprungen",
         "A.EXE and 5 other executables in the CD image /cds/a.iso lie past the image's end; passed over"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.count);
        zv::PassedOver files;
        for (int i = 0; i < row.count; ++i)
            files.add(QStringLiteral("%1.EXE").arg(QChar(u'A' + i)));
        {
            const German german;
            ASSERT_TRUE(german.loaded);
            EXPECT_EQ(files.pastTheEnd(image), QString::fromUtf8(row.german));
            EXPECT_EQ(files.unreadable(image, reason),
                      files.names() + (row.count == 1 ? QStringLiteral(" kann") : QStringLiteral(" können")) +
                          QStringLiteral(" nicht aus dem CD-Abbild /cds/a.iso gelesen werden: E/A-Fehler; "
                                         "übersprungen"));
        }
        EXPECT_EQ(files.pastTheEnd(image), QString::fromUtf8(row.english));
    }
}

TEST(Translations, CategoriesInEnglishAndGerman) {
    const struct {
        std::uint8_t category;
        const char* english;
        const char* german;
    } rows[] = {{zv::kCategoryApplication, "Application", "Anwendung"},
                {zv::kCategoryGame, "Game", "Spiel"},
                {zv::kCategoryVarious, "Various", "Verschiedenes"},
                {0, "Unknown", "Unbekannt"},
                {200, "Unknown", "Unbekannt"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.english);
        EXPECT_EQ(zv::CategoryText(row.category), QString::fromUtf8(row.english));
        // The catalogue's own name, as exports and zvtool write it, is the English one.
        zv::ZVData title;
        title.SetCategory(row.category);
        EXPECT_EQ(title.CategoryName(), row.english);
        const German german;
        EXPECT_EQ(zv::CategoryText(row.category), QString::fromUtf8(row.german));
    }
}

// The window's last English words: the selector's entry for every CD, the type of the title
// shown, the count in the status bar.
TEST(Translations, TheWindowSpeaksGermanToTheLastWord) {
    const German german;
    ASSERT_TRUE(german.loaded);
    auto opened = zvtest::openWindow({{.cd = 1, .category = zv::kCategoryGame, .name = "Alpha"},
                                      {.cd = 2, .category = zv::kCategoryGame, .name = "Beta"},
                                      {.cd = 2, .category = zv::kCategoryVarious, .name = "Gamma"}});
    TForm1& form = *opened->form;
    const zvtest::MessageBoxRecorder boxes;
    zvtest::showWindow(form);
    EXPECT_EQ(ui(form).zvselect->itemText(0), QStringLiteral("Alle"));
    EXPECT_EQ(ui(form).zvselect->itemText(1), QStringLiteral("Zelvador 01"));
    EXPECT_EQ(ui(form).TxtType->text(), QStringLiteral("Spiel"));
    EXPECT_EQ(ui(form).StatusCount->text(), QStringLiteral("2 von 3 Titeln"));
    zvtest::chooseCd(form, QStringLiteral("Zelvador 01"));
    EXPECT_EQ(ui(form).StatusCount->text(), QStringLiteral("1 von 3 Titeln"));
    // Choosing "Alle" lists every CD again, as "All" does.
    zvtest::chooseCd(form, QStringLiteral("Alle"));
    EXPECT_EQ(zvtest::listedNames(form), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    form.ReplaceCatalogue(zvtest::makeCatalogue({{.name = "Only"}}));
    EXPECT_EQ(ui(form).StatusCount->text(), QStringLiteral("1 von 1 Titel"));
    EXPECT_EQ(ui(form).TxtType->text(), QStringLiteral("Anwendung"));
}

// The line after a script cut short is the viewer's own, in the user's language.
TEST(Translations, TheLineAfterACutScriptInGerman) {
    const German german;
    ASSERT_TRUE(german.loaded);
    auto opened = zvtest::openWindow({{.name = "Huge", .script = std::string(1 << 20, 's')}});
    QString shown;
    EXPECT_TRUE(zvtest::withModalDialog([&] { ui(*opened->form).Script1->trigger(); },
                                        [&](QWidget* modal) {
                                            auto* dialog = qobject_cast<TDlgScript*>(modal);
                                            ASSERT_NE(dialog, nullptr);
                                            shown = dialog->Memo1->toPlainText();
                                        }));
    EXPECT_EQ(shown,
              QString(64 * 1024, u's') +
                  QStringLiteral("\n[Der Rest dieses Skripts wird nicht angezeigt: Es ist für diese Ansicht "
                                 "zu lang. Datei > Exportieren schreibt es vollständig.]"));
}

// The overview's type column is as wide as the longest name of a category in the user's language
// ("Verschiedenes" is longer than any English one).
TEST(Translations, TheOverviewHoldsItsGermanWords) {
    const German german;
    ASSERT_TRUE(german.loaded);
    auto opened = zvtest::openWindow({{.cd = 1, .category = zv::kCategoryVarious, .name = "Same"},
                                      {.cd = 2, .category = zv::kCategoryVarious, .name = "same"}});
    TForm1& form = *opened->form;
    ui(form).CdOverview1->trigger();
    const auto* table = form.findChild<QTableView*>(QStringLiteral("DuplicateTable"));
    ASSERT_NE(table, nullptr);
    const QModelIndex type = table->model()->index(0, zv::DuplicateTitlesModel::Type);
    EXPECT_EQ(type.data().toString(), QStringLiteral("Verschiedenes"));
    EXPECT_GT(table->columnWidth(type.column()),
              table->fontMetrics().horizontalAdvance(QStringLiteral("Verschiedenes")));
    // Nor are the headers of the CDs' table cut ("Anwendungen", "Verschiedenes").
    const auto* cds = form.findChild<QTableView*>(QStringLiteral("CdTable"));
    ASSERT_NE(cds, nullptr);
    const QHeaderView* header = cds->horizontalHeader();
    for (int section = 0; section < header->count(); ++section) {
        SCOPED_TRACE(cds->model()->headerData(section, Qt::Horizontal).toString().toStdString());
        EXPECT_GE(header->sectionSize(section), header->sectionSizeHint(section));
    }
}

// The Find Text dialog makes room for its longer German caption: it ends before the edit begins.
TEST(Translations, TheFindTextCaptionFitsBesideItsEdit) {
    const German german;
    ASSERT_TRUE(german.loaded);
    const TOKBottomDlg dialog;
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("Zu suchender Text:"));
    EXPECT_LT(dialog.Label1->geometry().right(), dialog.Edit1->x());
}

} // namespace
