#pragma once

#include "core/settings/address_fields.hpp"
#include "core/settings/field_ranges.hpp"
#include "core/value/value.hpp"

#include <cstdint>

namespace zar::core {

// Turns a device's raw settings block into a value tree and back, for one settings layout.
class isettings_serializer {
public:
    // Decodes the first `size` bytes at `buf` into an object value; missing bytes read as zero.
    virtual value get(const std::uint8_t* buf, std::uint32_t size) = 0;
    // Writes the fields present in `tree` into the first `size` bytes at `buf`; true when no field
    // failed. Bytes at or past `size` are never written.
    virtual bool set(const value& tree, std::uint8_t* buf, std::uint32_t size) = 0;
    // The layout's size in bytes.
    virtual std::uint32_t size() const = 0;
    // The numbers each whole-number field of the layout holds, from its width and sign.
    virtual field_ranges number_ranges() const = 0;
    // The layout's IPv4 and MAC address fields.
    virtual address_fields addresses() const = 0;

    virtual ~isettings_serializer() = default;
};

} // namespace zar::core
