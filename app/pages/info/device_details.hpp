#pragma once

#include "core/device/components/component_info.hpp"
#include "core/device/components/hardware_info.hpp"

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace zar::core {
class software_updater;
}

namespace zar::zel {

// What the info page shows of a device: its hardware rows and, with a software updater, the
// versions of its firmware components.
struct device_details {
    core::hardware_info::sections rows;
    std::optional<std::vector<core::component_info>> firmware;
};

// Asks the device; waits as long as it takes to answer, so never on the GUI thread. Either
// component may be null.
device_details read_device_details(core::hardware_info* info, core::software_updater* updater);

// The plain text "Copy Info" puts on the clipboard.
QString device_details_text(const std::string& description, const device_details& details);

// The line of a section that has no rows.
inline constexpr const char* no_properties_text = "No associated properties were found.";

} // namespace zar::zel
