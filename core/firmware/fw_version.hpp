#pragma once

#include <cstdint>
#include <string>

namespace zar::core {

// A firmware release. 0.0.0.0 means "no version". `beta` only travels with the value: it picks the
// release channel and never takes part in comparison.
struct fw_version {
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
    std::uint8_t patch = 0;
    std::uint8_t build = 0;
    bool beta = false;

    // Reads two or four dot-separated numbers, each as strtoul reads it with a 32-bit unsigned
    // long, keeping its low 8 bits. Sets `beta` when the text holds "(beta)", also on failure.
    bool parse(const std::string& text);
    // The numbers joined by "."; 0 to 3 extra parts after the major number, any other count "".
    std::string format(int extra_parts) const;
    std::string to_string() const;

    bool operator==(const fw_version& other) const;

    // Newest first: the ordering of every map keyed by version.
    static bool greater(const fw_version& a, const fw_version& b);
};

} // namespace zar::core
