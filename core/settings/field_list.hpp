#pragma once

#include <boost/preprocessor/punctuation/comma_if.hpp>
#include <boost/preprocessor/seq/for_each_i.hpp>
#include <boost/preprocessor/stringize.hpp>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace zar::core {

// One member of a settings struct: its key in the value tree, its byte offset and its type.
template <class M>
struct field_info {
    using type = M;
    std::string_view name;
    std::size_t offset;
};

// Carries a struct type to the field-list function that ZAR_SETTINGS_FIELDS defines beside it,
// found by argument-dependent lookup wherever the struct lives.
template <class T>
struct settings_tag {};

template <class T>
concept settings_struct = requires
{
    zar_settings_fields(settings_tag<T>{});
};

// The field list of T as a tuple of field_info, in declaration order.
template <settings_struct T>
inline constexpr auto fields_of = zar_settings_fields(settings_tag<T>{});

// True when the fields start at 0, each begins where the one before ends and the last ends at
// `struct_size`: no padding, no overlap and no member left out of the list.
template <class... M>
constexpr bool fields_tile(std::size_t struct_size, const std::tuple<field_info<M>...>& fields)
{
    return std::apply(
        [struct_size](const auto&... f) {
            std::size_t next = 0;
            bool in_order = true;
            ((in_order = in_order && f.offset == next, next += sizeof(typename std::decay_t<decltype(f)>::type)), ...);
            return in_order && next == struct_size;
        },
        fields);
}

// Calls `visit(info)` for every field of T in order, unrolled at compile time.
template <settings_struct T, class F>
constexpr void for_each_field(F&& visit)
{
    std::apply([&visit](const auto&... f) { (visit(f), ...); }, fields_of<T>);
}

} // namespace zar::core

#define ZAR_SETTINGS_FIELD_INFO_(r, type, i, member)                                                                   \
    BOOST_PP_COMMA_IF(i)::zar::core::field_info<decltype(type::member)>                                                \
    {                                                                                                                  \
        BOOST_PP_STRINGIZE(member), offsetof(type, member)                                                             \
    }

// Lists every member of a settings struct, reserved ones included, in declaration order:
//     ZAR_SETTINGS_FIELDS(dwcan_settings, 12, (mode)(baud_rate)(reserved_0)...);
// Put it after the struct, in the struct's namespace; declare the struct inside
// `#pragma pack(push, 2)` so that no member is aligned beyond two bytes, as the devices lay them out.
// It fails to compile when the struct is not `layout_size` bytes long or when the list does not
// cover the struct byte by byte in order. Boost.Preprocessor caps a list at 256 members.
#define ZAR_SETTINGS_FIELDS(type, layout_size, members)                                                                \
    [[maybe_unused]] constexpr auto zar_settings_fields(::zar::core::settings_tag<type>)                               \
    {                                                                                                                  \
        return ::std::tuple{BOOST_PP_SEQ_FOR_EACH_I(ZAR_SETTINGS_FIELD_INFO_, type, members)};                         \
    }                                                                                                                  \
    static_assert(sizeof(type) == (layout_size), BOOST_PP_STRINGIZE(type) " is not its layout's size");                \
    static_assert(::zar::core::fields_tile(sizeof(type), zar_settings_fields(::zar::core::settings_tag<type>{})),      \
                  BOOST_PP_STRINGIZE(type) "'s field list does not cover its members in order")
