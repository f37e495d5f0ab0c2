#include "Rtf.h"
#include "RtfWriter.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <array>
#include <string>

namespace zv::rtf {

namespace {

// The text of the same document as the description view gives it back (QTextEdit::toPlainText):
// the paragraphs one to a line, a line break as a line end, a non-breaking space as a blank.
class TextWriter final : public ShownCharacters {
public:
    // The same as the bytes' characters one by one, without the per-character steps a
    // single-byte code page never needs: none of its characters is a surrogate.
    void textBytes(std::string_view bytes, const Format& format) override {
        if (!codepage::isSingleByte()) {
            ShownCharacters::textBytes(bytes, format);
            return;
        }
        if (bytes.empty())
            return;
        flushSurrogate();
        static const std::array<char16_t, 256> units = shownBytes();
        const auto isHidden = [&](char byte) { return units[static_cast<unsigned char>(byte)] == kNotShown; };
        const auto first = std::find_if_not(bytes.begin(), bytes.end(), isHidden);
        if (first == bytes.end())
            return;
        openParagraph();
        const std::size_t start = plain.size();
        plain.resize(start + std::size_t(bytes.end() - first));
        char16_t* out = plain.data() + start;
        for (auto byte = first; byte != bytes.end(); ++byte)
            if (const char16_t unit = units[static_cast<unsigned char>(*byte)]; unit != kNotShown)
                *out++ = unit;
        plain.resize(std::size_t(out - plain.data()));
    }

    void lineBreak() override {
        flushSurrogate();
        openParagraph();
        plain.push_back(u'\n');
    }

    void paragraphEnd() override {
        flushSurrogate();
        openParagraph();
        paragraphOpen = false;
    }

    QString finish() {
        flushSurrogate();
        return QString::fromUtf16(plain.data(), qsizetype(plain.size()));
    }

protected:
    void shown(QChar c, const Format&) override {
        openParagraph();
        plain.push_back(plainUnit(c.unicode()));
    }

private:
    // The characters the view uses to mark frames, which its plain text gives as line ends.
    static constexpr char16_t kFrameStart = 0xFDD0;
    static constexpr char16_t kFrameEnd = 0xFDD1;
    static constexpr char16_t kNotShown = 0;

    static char16_t plainUnit(char16_t unit) {
        switch (unit) {
        case QChar::Nbsp:
            return u' ';
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
        case kFrameStart:
        case kFrameEnd:
            return u'\n';
        default:
            return unit;
        }
    }

    // Byte -> the character its text gives, kNotShown for a control character.
    static std::array<char16_t, 256> shownBytes() {
        std::array<char16_t, 256> shown{};
        const auto& unicode = codepage::unicodeTable();
        for (std::size_t b = 0; b < shown.size(); ++b)
            shown[b] = isShown(unicode[b]) ? plainUnit(unicode[b]) : kNotShown;
        return shown;
    }

    void openParagraph() {
        if (paragraphOpen)
            return;
        if (paragraphs > 0)
            plain.push_back(u'\n');
        ++paragraphs;
        paragraphOpen = true;
    }

    // Appended a character at a time, which QString does out of line.
    std::u16string plain;
    bool paragraphOpen = false;
    qsizetype paragraphs = 0;
};

} // namespace

QString toPlainText(std::string_view rtf) {
    try {
        TextWriter writer;
        read(rtf, writer);
        return writer.finish();
    } catch (...) {
        return QString();
    }
}

} // namespace zv::rtf
