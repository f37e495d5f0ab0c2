#include "MemoryPages.h"

#include <cstdlib>
#include <string>

#if defined(__linux__) && defined(__GLIBC__)
#include <unistd.h>
#define ZV_HAVE_MALLOC_TUNABLES 1
#endif

namespace zv {

#ifdef ZV_HAVE_MALLOC_TUNABLES

namespace {

constexpr const char* kTunablesVariable = "GLIBC_TUNABLES";
constexpr const char* kHugePagesTunable = "glibc.malloc.hugetlb";
// Huge pages for the heap, and the heap grown 64 MB at a time so that they can be used.
constexpr const char* kLargePagesSetting = "glibc.malloc.hugetlb=1:glibc.malloc.top_pad=67108864";
constexpr const char* kOptOutVariable = "ZELVADOR_SMALL_PAGES";
// Carries the caller's own tunables across the restart, so that programs we start (a browser
// opened from the About box) inherit the environment we were given, not our setting.
constexpr const char* kCallerTunablesVariable = "ZELVADOR_CALLER_TUNABLES";

void restoreCallerTunables(const char* callerTunables) {
    if (*callerTunables == '\0')
        unsetenv(kTunablesVariable);
    else
        setenv(kTunablesVariable, callerTunables, 1);
}

} // namespace

void PreferLargeMemoryPages(char** argv) {
    if (const char* callerTunables = std::getenv(kCallerTunablesVariable)) {
        // The restarted process: the C library has read the setting already.
        const std::string saved(callerTunables);
        unsetenv(kCallerTunablesVariable);
        restoreCallerTunables(saved.c_str());
        return;
    }
    if (std::getenv(kOptOutVariable) != nullptr)
        return;
    const char* tunables = std::getenv(kTunablesVariable);
    const std::string current = tunables != nullptr ? tunables : "";
    if (current.find(kHugePagesTunable) != std::string::npos)
        return;
    const std::string setting =
        current.empty() ? std::string(kLargePagesSetting) : current + ":" + std::string(kLargePagesSetting);
    if (setenv(kCallerTunablesVariable, current.c_str(), 1) != 0)
        return;
    if (setenv(kTunablesVariable, setting.c_str(), 1) == 0)
        execv("/proc/self/exe", argv);
    // Still here: the restart failed, so go on with small pages.
    unsetenv(kCallerTunablesVariable);
    restoreCallerTunables(current.c_str());
}

#else

void PreferLargeMemoryPages(char**) {}

#endif

} // namespace zv
