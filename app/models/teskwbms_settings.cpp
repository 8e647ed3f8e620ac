#include "app/models/teskwbms_settings.hpp"

#include "app/editor/value_path.hpp"
#include "app/models/adapter_sections.hpp"
#include "app/models/fast_ethernet_link_speeds.hpp"
#include "app/networks/dwcan_settings.hpp"
#include "app/networks/ethernet2_settings.hpp"
#include "app/networks/iso15765.hpp"
#include "app/sections/logger_settings.hpp"

namespace zar::zel {
namespace {

using core::cm_net;

const std::vector<cm_net> teskwbms_networks = {cm_net::dwcan_01, cm_net::dwcan_02, cm_net::ethernet_01};

constexpr int teskwbms_terminated_networks = 2;

} // namespace

teskwbms_settings::teskwbms_settings(core::device* device) : device_settings(device)
{
    for (const char* word : {"net_enables_1", "net_enables_2", "net_enables_3", "net_enables_4"})
        enables_.add(value(word), 16);
    enables_.add(value("net_enables_5"), 64);
    terminations_.add(value("can_terminations"), 64);

    add_own_sections();
}

const std::vector<core::cm_net>& teskwbms_settings::networks()
{
    return teskwbms_networks;
}

core::net_enables* teskwbms_settings::net_enables()
{
    return &enables_;
}

void teskwbms_settings::add_own_sections()
{
    add_network<dwcan_settings>(cm_net::dwcan_01, "dwcan_1");
    add_network<dwcan_settings>(cm_net::dwcan_02, "dwcan_2");
    add<ethernet2_settings>(core::cm_net_name(cm_net::ethernet_01), fast_ethernet_link_speeds(), value("ethernet_2"),
                            0);

    if (core::value* offset = value("iso15765_offset"))
        add_group(std::make_unique<iso15765>(offset));

    add_can_terminations(*this, &terminations_, teskwbms_terminated_networks);

    add<logger_settings>(logger_values{
        .load_script_on_boot = find_path(generic_setting::value.get(), {"flags", "disable_usb_check_on_boot"}),
        .always_load_script = true,
    });
}

} // namespace zar::zel
