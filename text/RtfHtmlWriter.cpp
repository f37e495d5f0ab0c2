#include "Rtf.h"
#include "RtfWriter.h"

#include <vector>

namespace zv::rtf {

namespace {

// A document cannot make the table grow without end.
constexpr size_t kMaxColours = 4096;

QString colourName(const Colour& colour) {
    return QStringLiteral("#%1%2%3")
        .arg(colour.red, 2, 16, QLatin1Char('0'))
        .arg(colour.green, 2, 16, QLatin1Char('0'))
        .arg(colour.blue, 2, 16, QLatin1Char('0'));
}

// Collects the document's text as HTML paragraphs with one span per run of equal formatting.
class HtmlWriter final : public ShownCharacters {
public:
    void lineBreak() override {
        flushSurrogate();
        openParagraph();
        closeSpan();
        html += QStringLiteral("<br />");
        paragraphHasContent = true;
    }

    void paragraphEnd() override {
        flushSurrogate();
        openParagraph();
        closeParagraph();
    }

    QString finish() {
        flushSurrogate();
        if (paragraphOpen)
            closeParagraph();
        return QStringLiteral("<html><body>") + html + QStringLiteral("</body></html>");
    }

    void colourEntry(const std::optional<Colour>& colour) override {
        if (colours.size() < kMaxColours)
            colours.push_back(colour);
    }

protected:
    void shown(QChar c, const Format& format) override {
        switchFormat(format);
        switch (c.unicode()) {
        case '<':
            html += QStringLiteral("&lt;");
            break;
        case '>':
            html += QStringLiteral("&gt;");
            break;
        case '&':
            html += QStringLiteral("&amp;");
            break;
        case '"':
            html += QStringLiteral("&quot;");
            break;
        case '\'':
            html += QStringLiteral("&#39;");
            break;
        default:
            html += c;
        }
    }

private:
    void switchFormat(const Format& format) {
        openParagraph();
        paragraphHasContent = true;
        if (spanOpen && spanFormat == format)
            return;
        if (!spanOpen && format.isPlain())
            return;
        closeSpan();
        if (format.isPlain())
            return;
        html += QStringLiteral("<span style=\"") + style(format) + QStringLiteral("\">");
        spanOpen = true;
        spanFormat = format;
    }

    QString style(const Format& format) const {
        QString css;
        if (format.bold)
            css += QStringLiteral("font-weight:700;");
        if (format.italic)
            css += QStringLiteral("font-style:italic;");
        if (format.underline)
            css += QStringLiteral("text-decoration:underline;");
        if (format.fontHalfPoints > 0)
            css += QStringLiteral("font-size:%1pt;").arg(format.fontHalfPoints / 2.0);
        if (format.colour > 0 && size_t(format.colour) < colours.size() && colours[size_t(format.colour)])
            css += QStringLiteral("color:%1;").arg(colourName(*colours[size_t(format.colour)]));
        return css;
    }

    void openParagraph() {
        if (paragraphOpen)
            return;
        paragraphStart = html.size();
        html += QStringLiteral("<p style=\"margin:0;white-space:pre-wrap\">");
        paragraphOpen = true;
        paragraphHasContent = false;
    }

    void closeSpan() {
        if (!spanOpen)
            return;
        html += QStringLiteral("</span>");
        spanOpen = false;
    }

    void closeParagraph() {
        closeSpan();
        // An empty paragraph would vanish in the view; Qt keeps one marked so.
        if (!paragraphHasContent) {
            html.truncate(paragraphStart);
            html += QStringLiteral("<p style=\"-qt-paragraph-type:empty;margin:0\"><br /></p>");
        } else {
            html += QStringLiteral("</p>");
        }
        paragraphOpen = false;
    }

    std::vector<std::optional<Colour>> colours;
    QString html;
    bool paragraphOpen = false;
    qsizetype paragraphStart = 0;
    bool paragraphHasContent = false;
    bool spanOpen = false;
    Format spanFormat;
};

} // namespace

QString toHtml(std::string_view rtf) {
    try {
        HtmlWriter writer;
        read(rtf, writer);
        return writer.finish();
    } catch (...) {
        // Only allocation can fail here; an empty view is better than a dead program.
        return QString();
    }
}

} // namespace zv::rtf
