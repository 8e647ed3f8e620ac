#pragma once

#include "core/value/value.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace zar::zel {

class generic_setting;

// Settings that hold private values standing for device fields they cannot be bound to (a bit of a
// mask, volts for counts). Loading computes each private value from its field and writes nothing;
// only a user's edit of a setting stores it back, so showing a page again and again never drifts a
// field through a lossy conversion.
class field_conversions {
public:
    using load_fn = std::function<core::value()>;
    using store_fn = std::function<void(const core::value&)>;

    void bind(generic_setting* s, load_fn load, store_fn store);
    // Loads every private value from its field; the settings' own refresh then shows them.
    void load_all() const;

private:
    struct conversion {
        generic_setting* setting;
        load_fn load;
    };
    std::vector<conversion> conversions_;
};

// The field as a number; 0 for a missing field or one that holds none.
std::uint64_t field_number(const core::value* field);
bool field_bit(const core::value* field, int bit);
// Sets or clears the bits of `mask` in the field and keeps the others; a missing field is left alone.
void set_field_bits(core::value* field, std::uint64_t mask, bool on);
void set_field_bit(core::value* field, int bit, bool on);

} // namespace zar::zel
