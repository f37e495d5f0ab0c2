#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// Marks a parameter (or, after a member function's qualifiers, the object) whose lifetime a
// returned view depends on; clang then warns when the view outlives it. Empty elsewhere.
#if defined(__has_cpp_attribute)
#if __has_cpp_attribute(clang::lifetimebound)
#define ZV_LIFETIME_BOUND [[clang::lifetimebound]]
#endif
#endif
#ifndef ZV_LIFETIME_BOUND
#define ZV_LIFETIME_BOUND
#endif

namespace zv {

class Text;

// A plain text (a literal, a string, a string view) compares as a present text. (No concept:
// Qt's moc cannot read <concepts>.)
template <typename T>
using IfPlainText = std::enable_if_t<std::is_convertible_v<const T&, std::string_view>, int>;

// The bytes of a text as someone else holds them, or absent: absent and empty stay different.
// It cannot be made from a temporary string or Text, whose bytes would be gone at the end of the
// statement; hold the owned text in a variable first.
class TextView {
public:
    constexpr TextView() = default;
    constexpr TextView(std::nullopt_t) {}
    constexpr TextView(std::string_view bytes) : bytes(bytes), present(true) {}
    constexpr TextView(const char* bytes) : TextView(std::string_view(bytes)) {}
    TextView(const std::string& bytes ZV_LIFETIME_BOUND) : TextView(std::string_view(bytes)) {}
    TextView(const std::string&&) = delete;
    TextView(const Text& text ZV_LIFETIME_BOUND);
    TextView(const Text&&) = delete;

    constexpr bool has_value() const { return present; }
    constexpr explicit operator bool() const { return present; }
    // Only on a present text.
    constexpr std::string_view operator*() const { return bytes; }
    constexpr const std::string_view* operator->() const { return &bytes; }
    constexpr std::string_view value_or(std::string_view absent) const { return present ? bytes : absent; }

    friend constexpr bool operator==(const TextView& a, const TextView& b) {
        return a.present == b.present && a.bytes == b.bytes;
    }
    friend constexpr bool operator==(const TextView& a, std::nullopt_t) { return !a.present; }
    // A plain text is present: an absent text equals none, not even the empty one.
    template <typename T, IfPlainText<T> = 0>
    friend constexpr bool operator==(const TextView& a, const T& b) {
        return a.present && a.bytes == std::string_view(b);
    }

private:
    std::string_view bytes;
    bool present = false;
};

// A text of a record as its own copy: bytes in the catalogue's code page, or absent.
class Text {
public:
    Text() = default;
    Text(std::nullopt_t) {}
    Text(std::string bytes) : bytes(std::move(bytes)), present(true) {}
    Text(const char* bytes) : Text(std::string(bytes)) {}
    explicit Text(std::string_view bytes) : Text(std::string(bytes)) {}
    // A copy of the viewed bytes; absent stays absent.
    explicit Text(const TextView& view) : Text(view ? Text(*view) : Text()) {}

    bool has_value() const { return present; }
    explicit operator bool() const { return present; }
    // Only on a present text. A temporary gives its bytes away rather than a reference into them.
    const std::string& operator*() const& ZV_LIFETIME_BOUND { return bytes; }
    std::string operator*() && { return std::move(bytes); }
    const std::string* operator->() const ZV_LIFETIME_BOUND { return &bytes; }
    std::string value_or(std::string_view absent) const { return present ? bytes : std::string(absent); }

    // A view only of a text that outlives the statement.
    TextView view() const& ZV_LIFETIME_BOUND { return present ? TextView(bytes) : TextView(); }
    TextView view() const&& = delete;

    friend bool operator==(const Text& a, const Text& b) {
        return a.present == b.present && a.bytes == b.bytes;
    }
    friend bool operator==(const Text& a, std::nullopt_t) { return !a.present; }
    friend bool operator==(const Text& a, const TextView& b) {
        return a.present == b.has_value() && std::string_view(a.bytes) == b.value_or({});
    }
    template <typename T, IfPlainText<T> = 0> friend bool operator==(const Text& a, const T& b) {
        return a.present && std::string_view(a.bytes) == std::string_view(b);
    }

private:
    std::string bytes;
    bool present = false;
};

inline TextView::TextView(const Text& text) : TextView(text.view()) {}

// Where a text is in a file: its offset and size in bytes.
struct TextPlace {
    std::uint64_t offset = 0;
    std::uint32_t size = 0;
};

// How test failures show a text (GoogleTest finds these by their name).
void PrintTo(const TextView& text, std::ostream* stream);
void PrintTo(const Text& text, std::ostream* stream);

} // namespace zv
