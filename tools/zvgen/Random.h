#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zvgen {

// A small, fast generator whose sequence is the same on every platform (splitmix64).
class Random {
public:
    explicit Random(std::uint64_t seed) : state(seed) {}

    std::uint64_t next();
    // A number from low to high, both included.
    int between(int low, int high);
    bool chance(int percent) { return between(1, 100) <= percent; }

private:
    std::uint64_t state;
};

// Realistic catalogue texts, as bytes in windows-1252.
class TextMaker {
public:
    explicit TextMaker(Random& random) : random(random) {}

    // Capitalised words, minLength to maxLength bytes.
    std::string title(std::size_t minLength, std::size_t maxLength);
    std::string subject();
    std::string publisher();
    std::string os();
    // Sentences over several lines ("\n"), about minLength to maxLength bytes.
    std::string description(std::size_t minLength, std::size_t maxLength);
    // The same text in RTF form.
    std::string rtfDescription(std::size_t minLength, std::size_t maxLength);
    std::string script();

private:
    std::string_view word();
    std::string sentence();

    Random& random;
};

} // namespace zvgen
