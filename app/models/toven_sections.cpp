#include "app/models/toven_sections.hpp"

#include "app/editor/device_settings.hpp"
#include "app/storage/disk_formatter.hpp"
#include "core/device/components/disk_formatter.hpp"
#include "core/device/device.hpp"

namespace zar::zel {

void add_storage_disk(device_settings& page)
{
    auto* disks = static_cast<core::disk_formatter*>(page.device->component(core::component_type::disk_formatter));
    if (disks != nullptr && page.has_value("disk"))
        page.add<disk_formatter>(disks, page.value("disk"));
}

misc_io_values misc_io_fields(group_settings& page)
{
    return misc_io_values{
        .report_period = page.value("misc_io_report_period"),
        .report_events = page.value("misc_io_on_report_events"),
        .analog_threshold = page.value("ain_threshold"),
        .analog_enable = page.value("misc_io_analog_enable"),
        .threshold_ticks = page.value("digital_io_threshold_ticks"),
        .threshold_enable = page.value("digital_io_threshold_enable"),
        .initial_direction = page.value("misc_io_initial_ddr"),
        .initial_level = page.value("misc_io_initial_latch"),
    };
}

const std::vector<core::cm_net>& toven_text_api_networks()
{
    using core::cm_net;
    static const std::vector<cm_net> networks = {cm_net::uart_01,  cm_net::uart_02,  cm_net::dwcan_01,
                                                 cm_net::dwcan_02, cm_net::dwcan_03, cm_net::dwcan_08};
    return networks;
}

} // namespace zar::zel
