// The description view's RTF layer: any bytes give HTML and the shown text, never a crash or a
// hang; the shown text holds no control character but the tab and the line end.
#include "text/Rtf.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)zv::rtf::isRtf(text);
    const QString html = zv::rtf::toHtml(text);
    (void)html.size();
    // The view's part of it: small limits, so that every cut is reached.
    const zv::rtf::HtmlDocument part =
        zv::rtf::toHtml(text, {.characters = 64, .lines = 8, .formatRuns = 4, .fontSizes = 2});
    if (part.html.size() > html.size() + 64) {
        std::fprintf(stderr, "the view's part is longer than the whole\n");
        std::abort();
    }
    for (const QChar c : zv::rtf::toPlainText(text)) {
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n') {
            std::fprintf(stderr, "a control character in the shown text\n");
            std::abort();
        }
    }
    return 0;
}
