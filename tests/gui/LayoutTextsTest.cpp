// The layouts of the window and its dialogs hold longer texts and larger fonts: every caption
// whole, no two controls over each other. A translation is commonly 40 % longer than the English; the
// pseudo-translation below makes every text so, in every context, keeping accelerators and placeholders.
#include "app/Translations.h"
#include "app/zelvador1.h"
#include "catalogue/Category.h"
#include "dialogs/Unit2.h"
#include "dialogs/UpdateDlg.h"
#include "dialogs/about.h"
#include "dialogs/confirm.h"
#include "dialogs/search.h"
#include "gui/support/WindowFixture.h"
#include "menuimport/MenuImport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QTranslator>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace zvtest;

namespace {

// Vowels accented (taller glyphs than the English ones), then "~" to 40 % more characters. The
// letter after "&" and a "%" placeholder stay as they are.
QString pseudo(const QString& source) {
    const QString plain = QStringLiteral("aeiouAEIOU");
    const QString accented = QStringLiteral("\u00e1\u00e9\u00ed\u00f3\u00fa\u00c1\u00c9\u00cd\u00d3\u00da");
    QString text;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const bool marked = i > 0 && (source[i - 1] == u'&' || source[i - 1] == u'%');
        const qsizetype vowel = marked ? -1 : plain.indexOf(source[i]);
        text += vowel < 0 ? source[i] : accented[vowel];
    }
    return text + QString((source.size() * 4 + 9) / 10, u'~');
}

class PseudoTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* source, const char*, int) const override {
        return source && *source ? pseudo(QString::fromUtf8(source)) : QString();
    }
};

TEST(PseudoTranslation, MakesTextsLongerAndKeepsAcceleratorsAndPlaceholders) {
    EXPECT_EQ(pseudo(QStringLiteral("&Open")), QStringLiteral("&Op\u00e9n~~"));
    EXPECT_EQ(pseudo(QStringLiteral("%1 of %2 titles")),
              QStringLiteral("%1 \u00f3f %2 t\u00edtl\u00e9s~~~~~~"));
    EXPECT_EQ(pseudo(QStringLiteral("E&xit")), QStringLiteral("\u00c9&x\u00edt~~"));
}

enum class Texts { English, Longer, German };

struct Look {
    const char* name;
    Texts texts;
    int fontPercent;
};

const Look kLooks[] = {
    {"English, larger font", Texts::English, 150},    {"40 % longer", Texts::Longer, 100},
    {"40 % longer, larger font", Texts::Longer, 150}, {"German", Texts::German, 100},
    {"German, larger font", Texts::German, 150},
};

// The look's texts for as long as it lives: the pseudo-translation, the German one or none.
class LookTexts {
public:
    explicit LookTexts(Texts texts) {
        if (texts == Texts::Longer) {
            installed = &longer;
            QCoreApplication::installTranslator(installed);
        } else if (texts == Texts::German) {
            german.reset(zv::installOwnTranslation(*qApp, QLocale(QLocale::German)));
            installed = german.get();
        }
    }
    ~LookTexts() {
        if (installed)
            QCoreApplication::removeTranslator(installed);
    }
    LookTexts(const LookTexts&) = delete;
    LookTexts& operator=(const LookTexts&) = delete;
    bool ready() const { return installed || german == nullptr; }

private:
    PseudoTranslator longer;
    std::unique_ptr<QTranslator> german;
    QTranslator* installed = nullptr;
};

void growFont(QWidget& widget, int percent) {
    QFont font = widget.font();
    font.setPixelSize(font.pixelSize() * percent / 100);
    widget.setFont(font);
}

// The text a control shows, as the user reads it; empty for one that shows none.
QString shownText(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return label->text().trimmed();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget))
        return group->title();
    return {};
}

// Whole: as large as its text (a group box: its title) needs, and no lower than its font's line.
// A push button: its caption inside the style's margins (a style may ask more of every button
// than its caption needs). A word-wrapped text: every line at the width it has.
void expectWhole(const QWidget& widget) {
    QSize needed = qobject_cast<const QGroupBox*>(&widget) ? widget.minimumSizeHint() : widget.sizeHint();
    if (const auto* button = qobject_cast<const QPushButton*>(&widget)) {
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()) + QSize(margin, margin);
    }
    const auto* label = qobject_cast<const QLabel*>(&widget);
    if (label && label->wordWrap())
        needed = QSize(0, label->heightForWidth(label->width()));
    EXPECT_GE(widget.width(), needed.width()) << "cut: " << shownText(widget).toStdString();
    EXPECT_GE(widget.height(), needed.height()) << "cut: " << shownText(widget).toStdString();
    EXPECT_GE(widget.height(), QFontMetrics(widget.font()).height());
}

TEST(LayoutTexts, LongerTextsAndLargerFontsAreNeitherCutNorOverlaid) {
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        const LookTexts texts(look.texts);
        ASSERT_TRUE(texts.ready());
        {
            const MessageBoxRecorder boxes;
            TForm1 form;
            growFont(form, look.fontPercent);
            showWindow(form);
            QCoreApplication::processEvents();
            if (look.texts == Texts::Longer) {
                ASSERT_TRUE(ui(form).CheckSearch->text().endsWith(u'~'));
            }

            int checked = 0;
            for (const QWidget* widget : form.findChildren<QWidget*>()) {
                if (widget->window() != &form || !widget->isVisible() || shownText(*widget).isEmpty())
                    continue;
                SCOPED_TRACE(widget->objectName().toStdString());
                expectWhole(*widget);
                ++checked;
            }
            // Six captions, four boxes, two groups, the status bar's count at least.
            EXPECT_GE(checked, 13);
            for (const QWidget* parent : layoutContainers(form)) {
                SCOPED_TRACE(parent->objectName().toStdString());
                expectApart(*parent);
            }
            // Every menu on the menu bar, none pushed into its overflow.
            EXPECT_LE(form.menuBar()->sizeHint().width(), form.menuBar()->width());
            EXPECT_TRUE(form.screen()->availableGeometry().contains(form.frameGeometry()));
        }
    }
}

using DialogMaker = std::function<std::unique_ptr<QDialog>()>;

// Each dialog as the window makes it, with the texts it shows in the user's language.
const DialogMaker kDialogs[] = {
    [] { return std::make_unique<TOKBottomDlg>(); },
    [] {
        return std::make_unique<TConfirmDlg>(
            nullptr,
            QCoreApplication::translate("FileCommands", "Database has changed, do you want to save ?"));
    },
    [] { return std::make_unique<TTUpdateDlg>(nullptr, zv::UpdateQuestion(35, zv::kCategoryApplication)); },
    [] {
        return std::make_unique<TDlgScript>(nullptr, QStringLiteral("Installer"),
                                            std::string_view("copy a b\r\nrun setup"));
    },
    [] { return std::make_unique<TMyAbout>(); },
};

TEST(LayoutTexts, TheDialogsHoldLongerTextsAndLargerFontsWholeAndOnTheScreen) {
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        const LookTexts texts(look.texts);
        ASSERT_TRUE(texts.ready());
        for (const DialogMaker& make : kDialogs) {
            const std::unique_ptr<QDialog> dialog = make();
            SCOPED_TRACE(dialog->objectName().toStdString());
            const QSize drawn = dialog->size();
            growFont(*dialog, look.fontPercent);
            dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
            EXPECT_GE(dialog->width(), drawn.width());
            EXPECT_GE(dialog->height(), drawn.height());
            if (look.fontPercent > 100) {
                EXPECT_GT(dialog->width(), drawn.width()) << "grown with its font";
            }

            int checked = 0;
            for (const QWidget* widget : dialog->findChildren<QWidget*>()) {
                if (!widget->isVisible() || shownText(*widget).isEmpty())
                    continue;
                SCOPED_TRACE(widget->objectName().toStdString());
                expectWhole(*widget);
                ++checked;
            }
            EXPECT_GE(checked, 1);
            if (look.texts == Texts::Longer) {
                const auto* button = dialog->findChild<QPushButton*>();
                ASSERT_NE(button, nullptr);
                EXPECT_TRUE(button->text().endsWith(u'~'));
            }
            expectApart(*dialog);
            for (const QWidget* parent : dialog->findChildren<QFrame*>(Qt::FindDirectChildrenOnly))
                expectApart(*parent);
            EXPECT_TRUE(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()));
        }
    }
}

} // namespace
