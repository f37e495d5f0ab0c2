// The description view's RTF layer: any bytes give HTML, never a crash or a hang.
#include "platform/RtfToHtml.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)zv::IsRtf(text);
    const QString html = zv::RtfToHtml(text);
    (void)html.size();
    return 0;
}
