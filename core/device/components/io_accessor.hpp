/*
 * Describes named control pins and gives access to their levels: pins() maps a name to a pin_info,
 * whose id is what read and write take.
 */
#pragma once

#include "core/device/device_component.hpp"

#include <cstdint>
#include <map>
#include <string>

namespace zar::core {

// Control pins behind the component, by name.
class io_accessor : public device_component {
public:
    struct pin_info {
        // Bits of `kind`.
        static constexpr std::uint8_t readable = 1;
        static constexpr std::uint8_t writable = 2;

        std::uint8_t id = 0;
        std::string description;
        // The bits combine, so 3 marks a pin as both readable and writable.
        std::uint8_t kind = 0;
    };

    component_type type() const override { return component_type::io_accessor; }

    virtual const std::map<std::string, pin_info>& pins() = 0;
    virtual bool read(const std::uint8_t& id, bool& level) = 0;
    virtual bool write(const std::uint8_t& id, bool level) = 0;
};

} // namespace zar::core
