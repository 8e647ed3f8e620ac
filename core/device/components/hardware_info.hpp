#pragma once

#include "core/device/device_component.hpp"

#include <map>
#include <string>

namespace zar::core {

// What a device reports about itself, as named sections of label/text rows.
class hardware_info : public device_component {
public:
    using sections = std::map<std::string, std::map<std::string, std::string>>;

    component_type type() const override { return component_type::hardware_info; }

    virtual sections rows() = 0;
    virtual sections tables() = 0;
};

} // namespace zar::core
