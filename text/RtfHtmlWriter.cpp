/*
 * Turns the characters, breaks and colours that the RTF reader reports into HTML for the
 * description view. toHtml hands a writer to read and then calls finish, which closes what is open
 * and adds the frame. Each character must first pass the limits; after that the paragraph and the
 * span it needs are opened and its escaped form is appended. Once a limit is passed, cut stays set
 * and no further character or line end is taken.
 */
#include "Rtf.h"
#include "RtfWriter.h"

#include <algorithm>
#include <vector>

namespace zv::rtf {

namespace {

// A document cannot make the table grow without end.
constexpr size_t kMaxColours = 4096;

// Each part is padded to two hex digits, so 255, 128, 10 gives #ff800a.
QString colourName(const Colour& colour) {
    return QStringLiteral("#%1%2%3")
        .arg(colour.red, 2, 16, QLatin1Char('0'))
        .arg(colour.green, 2, 16, QLatin1Char('0'))
        .arg(colour.blue, 2, 16, QLatin1Char('0'));
}

// Collects the document's text as HTML paragraphs with one span per run of equal formatting.
class HtmlWriter final : public ShownCharacters {
public:
    explicit HtmlWriter(const HtmlLimits& limits = {}) : limits(limits) {}

    void lineBreak() override {
        flushSurrogate();
        if (!takesLineEnd())
            return;
        openParagraph();
        // Spans do not run across a line break. Bold text over three lines therefore opens three
        // spans and counts as three format runs.
        closeSpan();
        html += QStringLiteral("<br />");
        paragraphHasContent = true;
    }

    void paragraphEnd() override {
        flushSurrogate();
        if (!takesLineEnd())
            return;
        // Opening first means that a second paragraph end in a row still yields a paragraph, an
        // empty one.
        openParagraph();
        closeParagraph();
    }

    HtmlDocument finish() {
        flushSurrogate();
        if (paragraphOpen)
            closeParagraph();
        return {QStringLiteral("<html><body>") + html + QStringLiteral("</body></html>"), cut, longestWord};
    }

    bool full() const override { return cut; }

    void colourEntry(const std::optional<Colour>& colour) override {
        // An entry without a colour is stored too, because formats refer to colours by position
        // and dropping it would shift the later ones.
        if (colours.size() < kMaxColours)
            colours.push_back(colour);
    }

protected:
    void shown(QChar c, const Format& format) override {
        // The limits are checked before anything is written, so a refused character leaves no
        // empty span behind.
        if (!takes(c, format))
            return;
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
    // Must agree with switchFormat on when a span is opened, or the run limit would count
    // something else than what is written.
    bool opensRun(const Format& format) const {
        return !format.isPlain() && !(spanOpen && spanFormat == format);
    }

    // Whether the character fits in the limits; once one does not, the document is cut there.
    bool takes(QChar c, const Format& format) {
        // A surrogate pair is kept whole.
        const qsizetype needed = c.isHighSurrogate() ? 2 : 1;
        const bool newRun = opensRun(format);
        const bool newSize =
            newRun && format.fontHalfPoints > 0 &&
            std::find(fontSizes.begin(), fontSizes.end(), format.fontHalfPoints) == fontSizes.end();
        // With a limit of 10 and 9 characters taken, the first half of a pair needs 2 and is
        // refused, so no half is left alone at the cut.
        cut = cut || characters + needed > limits.characters || (newRun && formatRuns >= limits.formatRuns) ||
              (newSize && qsizetype(fontSizes.size()) >= limits.fontSizes);
        if (cut)
            return false;
        if (newSize)
            fontSizes.push_back(format.fontHalfPoints);
        ++characters;
        // Counts the characters since the last space, tab or line end.
        word = c == u' ' || c == u'\t' ? 0 : word + 1;
        longestWord = std::max(longestWord, word);
        return true;
    }

    bool takesLineEnd() {
        cut = cut || lines >= limits.lines;
        if (cut)
            return false;
        ++lines;
        word = 0;
        return true;
    }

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
        ++formatRuns;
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
        // Sizes come in half points: 23 gives 11.5pt, which integer division would round down to
        // 11.
        if (format.fontHalfPoints > 0)
            css += QStringLiteral("font-size:%1pt;").arg(format.fontHalfPoints / 2.0);
        // Index 0, an index beyond the table and an entry without a colour all leave the view's
        // own text colour.
        if (format.colour > 0 && size_t(format.colour) < colours.size() && colours[size_t(format.colour)])
            css += QStringLiteral("color:%1;").arg(colourName(*colours[size_t(format.colour)]));
        return css;
    }

    void openParagraph() {
        if (paragraphOpen)
            return;
        // Remembered so that closeParagraph can cut the opening tag off again and write the empty
        // form in its place.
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

    const HtmlLimits limits;
    qsizetype characters = 0;
    qsizetype lines = 0;
    qsizetype formatRuns = 0;
    std::vector<int> fontSizes;
    bool cut = false;
    qsizetype word = 0;
    qsizetype longestWord = 0;
    std::vector<std::optional<Colour>> colours;
    QString html;
    bool paragraphOpen = false;
    qsizetype paragraphStart = 0;
    bool paragraphHasContent = false;
    bool spanOpen = false;
    Format spanFormat;
};

} // namespace

HtmlDocument toHtml(std::string_view rtf, const HtmlLimits& limits) {
    try {
        HtmlWriter writer(limits);
        read(rtf, writer);
        return writer.finish();
    } catch (...) {
        // Only allocation can fail here; an empty view is better than a dead program.
        return {};
    }
}

QString toHtml(std::string_view rtf) {
    return toHtml(rtf, HtmlLimits{}).html;
}

} // namespace zv::rtf
