/*
 * Field access for the tap pages. The readers and the writer resolve a path of names through
 * find_path, and a null result stands for a missing field. number_at and stored_mode build on
 * read_number, while flag_at does its own conversion. The last two functions read a widget's own
 * value instead.
 */
#include "app/taps/tap_section.hpp"

#include "app/editor/value_path.hpp"
#include "core/value/value_conversions.hpp"

namespace zar::zel {

tap_section::tap_section(const std::string& id, value_type type, core::value* value) : group_settings(id, type, value)
{}

bool tap_section::flag_at(const core::value* root, std::initializer_list<const char*> path) const
{
    // find_path takes a non-const root, so the const is cast away; the node is only read.
    const core::value* node = find_path(const_cast<core::value*>(root), path);
    if (node == nullptr)
        return false;
    try {
        return core::to_bool(*node);
    } catch (const core::value_conversion_exception&) {
        warn_wrong_kind("off");
        return false;
    }
}

std::optional<std::uint64_t> tap_section::read_number(const core::value* root,
                                                      std::initializer_list<const char*> path) const
{
    const core::value* node = find_path(const_cast<core::value*>(root), path);
    if (node == nullptr)
        return std::nullopt;
    if (core::is_uint64_convertible(*node))
        return core::to_uint64(*node);
    warn_wrong_kind("0");
    return std::nullopt;
}

std::uint64_t tap_section::number_at(const core::value* root, std::initializer_list<const char*> path) const
{
    return read_number(root, path).value_or(0);
}

std::uint64_t tap_section::stored_mode() const
{
    // Higher bits are masked off: a stored 0x102 reads as mode 2.
    constexpr std::uint64_t low_byte = 0xff;
    return number_at(generic_setting::value.get(), {"mode"}) & low_byte;
}

void tap_section::store_at(core::value* root, std::initializer_list<const char*> path, const core::value& v)
{
    if (core::value* node = find_path(root, path))
        *node = v;
}

bool tap_section::is_checked(const generic_setting* box)
{
    // Null counts as unchecked, so callers may pass a box that the options left out.
    return box != nullptr && box->value->is_bool() && box->value->get_bool();
}

std::string tap_section::text_of(const generic_setting* list)
{
    return list->value->is_string() ? list->value->get_string() : std::string();
}

} // namespace zar::zel
