// The strict number conversion: a number or EConvertError with its message, nothing else.
#include "platform/Errors.h"
#include "platform/StrToInt.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)zv::StrToInt(text);
    } catch (const zv::EConvertError& error) {
        // The message is a C string: a zero byte in the text ends it there.
        const bool cut = text.find('\0') != std::string_view::npos;
        if (!cut && !error.text().endsWith(QStringLiteral("' is not a valid integer value"))) {
            std::fprintf(stderr, "unexpected message: %s\n", error.what());
            std::abort();
        }
    }
    return 0;
}
