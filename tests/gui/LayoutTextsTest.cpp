// The window's layouts hold longer texts and larger fonts: every caption whole, no two controls
// over each other. A translation is commonly 40 % longer than the English; the pseudo-translation
// below makes every text so, in every context, keeping accelerators and placeholders.
#include "app/Translations.h"
#include "app/zelvador1.h"
#include "gui/support/WindowFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QTranslator>
#include <gtest/gtest.h>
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
void expectWhole(const QWidget& widget) {
    const QSize needed =
        qobject_cast<const QGroupBox*>(&widget) ? widget.minimumSizeHint() : widget.sizeHint();
    EXPECT_GE(widget.width(), needed.width()) << "cut: " << shownText(widget).toStdString();
    EXPECT_GE(widget.height(), needed.height());
    EXPECT_GE(widget.height(), QFontMetrics(widget.font()).height());
}

void expectApart(const QWidget& parent) {
    std::vector<const QWidget*> shown;
    for (const QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && child->isVisibleTo(&parent))
            shown.push_back(child);
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << shown[i]->objectName().toStdString() << " over " << shown[j]->objectName().toStdString();
        }
}

TEST(LayoutTexts, LongerTextsAndLargerFontsAreNeitherCutNorOverlaid) {
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        PseudoTranslator longer;
        QTranslator* installed = nullptr;
        if (look.texts == Texts::Longer) {
            installed = &longer;
            QCoreApplication::installTranslator(installed);
        } else if (look.texts == Texts::German) {
            installed = zv::installOwnTranslation(*qApp, QLocale(QLocale::German));
            ASSERT_NE(installed, nullptr);
        }
        {
            const MessageBoxRecorder boxes;
            TForm1 form;
            QFont font = form.font();
            font.setPixelSize(font.pixelSize() * look.fontPercent / 100);
            form.setFont(font);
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
            const QWidget* parents[] = {&form,
                                        form.centralWidget(),
                                        ui(form).Panel1,
                                        ui(form).GroupBox1,
                                        ui(form).GroupBox2,
                                        ui(form).StatusBar1};
            for (const QWidget* parent : parents) {
                SCOPED_TRACE(parent->objectName().toStdString());
                expectApart(*parent);
            }
            // Every menu on the menu bar, none pushed into its overflow.
            EXPECT_LE(form.menuBar()->sizeHint().width(), form.menuBar()->width());
            EXPECT_TRUE(form.screen()->availableGeometry().contains(form.frameGeometry()));
        }
        if (installed) {
            QCoreApplication::removeTranslator(installed);
        }
        if (look.texts == Texts::German)
            delete installed;
    }
}

} // namespace
