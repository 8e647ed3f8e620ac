#pragma once

#include <string_view>

namespace zarorv {

// Which serial numbers belong to a model: a two-character prefix, or a range of serial values.
class SerialRule {
public:
    // Serials whose first two characters are these, byte for byte (case matters).
    static constexpr SerialRule prefix(std::string_view characters) { return SerialRule(characters, {}); }
    // Serials whose value lies between the values of the two texts, both included.
    static constexpr SerialRule range(std::string_view lowest, std::string_view highest)
    {
        return SerialRule(lowest, highest);
    }

    bool matches(std::string_view serial) const;

private:
    constexpr SerialRule(std::string_view first, std::string_view last) : first(first), last(last) {}

    std::string_view first;
    std::string_view last; // empty for a prefix
};

} // namespace zarorv
