/*
 * Pairs each setting with a loader that load_all runs and a storer registered as its edit
 * listener, and reads or writes single bits of number fields for such pairs.
 */
#include "app/sections/field_conversions.hpp"

#include "app/editor/generic_setting.hpp"
#include "core/value/value_conversions.hpp"

#include <utility>

namespace zar::zel {

void field_conversions::bind(generic_setting* s, load_fn load, store_fn store)
{
    s->add_edit_listener(std::move(store));
    conversions_.push_back({s, std::move(load)});
}

void field_conversions::load_all() const
{
    for (const conversion& c : conversions_)
        *c.setting->value = c.load();
}

std::uint64_t field_number(const core::value* field)
{
    return field != nullptr && core::is_uint64_convertible(*field) ? core::to_uint64(*field) : 0;
}

bool field_bit(const core::value* field, int bit)
{
    return ((field_number(field) >> bit) & 1u) != 0;
}

void set_field_bits(core::value* field, std::uint64_t mask, bool on)
{
    if (field == nullptr)
        return;
    // A field that holds no number counts as 0 here, so setting mask 0xB stores 11 and clearing it
    // stores 0.
    const std::uint64_t number = field_number(field);
    *field = on ? number | mask : number & ~mask;
}

void set_field_bit(core::value* field, int bit, bool on)
{
    set_field_bits(field, std::uint64_t{1} << bit, on);
}

} // namespace zar::zel
