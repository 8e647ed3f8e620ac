#pragma once

#include "core/value/value.hpp"

#include <cstdint>
#include <exception>
#include <string>

namespace zar::core {

// Thrown when a value has no reading as the requested type. Deliberately no std::runtime_error:
// callers test the kind first, so this marks a skipped test rather than bad input.
class value_conversion_exception : public std::exception {
public:
    const char* what() const noexcept override;
};

bool to_bool(const value& v);
std::uint64_t to_uint64(const value& v);
std::int64_t to_int64(const value& v);
double to_double(const value& v);
std::string to_string(const value& v);

// Whether to_uint64 succeeds; false for NaN, which to_uint64 still turns into 2^63.
bool is_uint64_convertible(const value& v) noexcept;

// Whether the value is a real that is NaN, which has no integer reading.
bool is_nan(const value& v) noexcept;

} // namespace zar::core
