#pragma once

#include "core/device/device_component.hpp"

#include <cstdint>

namespace zar::core {

// Registers of a PHY behind the component; the MMD forms address a device by its number.
class mdio_accessor : public device_component {
public:
    component_type type() const override { return component_type::mdio_accessor; }

    virtual bool read_register(std::uint16_t reg, std::uint16_t& value) = 0;
    virtual bool write_register(std::uint16_t reg, std::uint16_t value) = 0;
    virtual bool read_mmd_register(std::uint8_t mmd, std::uint16_t reg, std::uint16_t& value) = 0;
    virtual bool write_mmd_register(std::uint8_t mmd, std::uint16_t reg, std::uint16_t value) = 0;
};

} // namespace zar::core
