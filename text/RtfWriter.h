#pragma once

#include <QChar>
#include <QString>
#include <optional>
#include <string_view>

// What the RTF reader hands to a writer: text with its formatting, line and paragraph ends and
// the document's colour table. Each writer makes one form of the document.
namespace zv::rtf {

struct Colour {
    int red = 0;
    int green = 0;
    int blue = 0;
};

struct Format {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int fontHalfPoints = 0; // 0: the view's own size
    int colour = 0;         // index into the colour table; 0 is the automatic colour

    bool operator==(const Format&) const = default;
    bool isPlain() const { return *this == Format{}; }
};

class RtfWriter {
public:
    virtual ~RtfWriter() = default;

    // Bytes of text in the code page, a run at a time: a double-byte code page needs lead and
    // trail bytes together.
    virtual void textBytes(std::string_view bytes, const Format& format) = 0;
    // One UTF-16 unit given by a control word (\u, \emdash, \~ and the like).
    virtual void character(QChar c, const Format& format) = 0;
    virtual void lineBreak() = 0;
    virtual void paragraphEnd() = 0;
    // The next entry of the colour table, none for an entry without components (the automatic colour).
    virtual void colourEntry(const std::optional<Colour>&) {}
    // The writer takes no more: the reader stops.
    virtual bool full() const { return false; }
};

// The reader's walk over the document; never throws but for memory.
void read(std::string_view rtf, RtfWriter& writer);

// What the description view shows of each character: a surrogate pair as one character, a broken
// pair as U+FFFD, no control character but the tab. shown() receives each shown character.
class ShownCharacters : public RtfWriter {
public:
    void textBytes(std::string_view bytes, const Format& format) override;
    void character(QChar c, const Format& format) override;

protected:
    // The view shows no control character but the tab.
    static bool isShown(char16_t unit) { return unit >= 0x20 || unit == '\t'; }

    virtual void shown(QChar c, const Format& format) = 0;
    // A high surrogate left without its low one becomes U+FFFD; writers call this before a break.
    void flushSurrogate();

private:
    std::optional<char16_t> pendingHigh;
    Format pendingFormat;
};

} // namespace zv::rtf
