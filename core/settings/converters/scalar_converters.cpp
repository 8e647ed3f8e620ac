/*
 * Converts tree values into integer and bool fields. The public specialisations pass their pointer
 * to one of two templates, unsigned or signed, which check the value's kind, convert it at 64 bits
 * and then narrow it to the field's type. Range is not checked: a number too large for the field
 * wraps instead of being refused. Each refusal logs one message and leaves the output as it was.
 */
#include "core/settings/converters/scalar_converters.hpp"

#include "core/value/value_conversions.hpp"

#include <concepts>

namespace zar::core {
namespace {

// `U` is deduced from the output pointer, so one body serves all four widths. The cast keeps the
// value modulo 2 to the field's width: 70000 into a u16 stores 4464.
template <std::unsigned_integral U>
bool unsigned_from_value(const value& v, U* out, event_manager* events)
{
    if (!is_uint64_convertible(v))
        return refuse_value(events, "Expected unsigned integer");
    *out = static_cast<U>(to_uint64(v));
    return true;
}

// Narrows from a signed 64-bit number in two's complement: 200 into an s8 stores -56.
template <std::signed_integral S>
bool signed_from_value(const value& v, S* out, event_manager* events)
{
    // NaN has no integer value, so it must be refused before `to_int64`. Bools and strings fail
    // the kind test.
    if (!(v.is_integer() || v.is_unsigned() || v.is_f64()) || is_nan(v))
        return refuse_value(events, "Expected signed integer");
    *out = static_cast<S>(to_int64(v));
    return true;
}

} // namespace

template <>
bool from_value<std::uint8_t>(const value& v, std::uint8_t* out, event_manager* events)
{
    return unsigned_from_value(v, out, events);
}

template <>
bool from_value<std::uint16_t>(const value& v, std::uint16_t* out, event_manager* events)
{
    return unsigned_from_value(v, out, events);
}

template <>
bool from_value<std::uint32_t>(const value& v, std::uint32_t* out, event_manager* events)
{
    return unsigned_from_value(v, out, events);
}

template <>
bool from_value<std::uint64_t>(const value& v, std::uint64_t* out, event_manager* events)
{
    return unsigned_from_value(v, out, events);
}

template <>
bool from_value<std::int8_t>(const value& v, std::int8_t* out, event_manager* events)
{
    return signed_from_value(v, out, events);
}

template <>
bool from_value<std::int16_t>(const value& v, std::int16_t* out, event_manager* events)
{
    return signed_from_value(v, out, events);
}

template <>
bool from_value<bool>(const value& v, bool* out, event_manager* events)
{
    // Strings are refused here, so "true" does not set a flag. The kind is tested before `to_bool`
    // so that other values log an error and keep the old flag.
    if (!(v.is_integer() || v.is_unsigned() || v.is_f64() || v.is_bool()))
        return refuse_value(events, "Expected bool");
    *out = to_bool(v);
    return true;
}

} // namespace zar::core
