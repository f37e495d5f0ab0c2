#include "MemoryPages.h"

#include <cstdlib>
#include <string>
#include <string_view>

#if defined(__linux__) && defined(__GLIBC__)
#include <unistd.h>
#define ZV_HAVE_MALLOC_TUNABLES 1
#endif

namespace zv {

#ifdef ZV_HAVE_MALLOC_TUNABLES

namespace {

constexpr const char* kTunablesVariable = "GLIBC_TUNABLES";
constexpr std::string_view kHugePagesTunable = "glibc.malloc.hugetlb";
// Huge pages for the heap, and the heap grown 64 MB at a time so that they can be used.
constexpr std::string_view kLargePagesSetting = "glibc.malloc.hugetlb=1:glibc.malloc.top_pad=67108864";
constexpr const char* kOptOutVariable = "ZELVADOR_SMALL_PAGES";

} // namespace

void PreferLargeMemoryPages(char** argv) {
    if (std::getenv(kOptOutVariable) != nullptr)
        return;
    const char* tunables = std::getenv(kTunablesVariable);
    const std::string_view current = tunables != nullptr ? tunables : "";
    if (current.find(kHugePagesTunable) != std::string_view::npos)
        return;
    std::string setting(kLargePagesSetting);
    if (!current.empty())
        setting = std::string(current) + ":" + setting;
    if (setenv(kTunablesVariable, setting.c_str(), 1) != 0)
        return;
    execv("/proc/self/exe", argv);
    // Still here: the restart failed, so go on with small pages.
    if (current.empty())
        unsetenv(kTunablesVariable);
    else
        setenv(kTunablesVariable, tunables, 1);
}

#else

void PreferLargeMemoryPages(char**) {}

#endif

} // namespace zv
