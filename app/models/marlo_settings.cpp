/*
 * Builds a page from a termination section, a network switch and the sleep-mode settings. The
 * enable word is registered here but edited through the switch, which also supplies the page's
 * network list, so the two stay in step.
 */
#include "app/models/marlo_settings.hpp"

#include "app/models/adapter_sections.hpp"
#include "app/network_switches/marlo_selectable_network_switch.hpp"
#include "app/sections/sleep_mode_settings.hpp"

namespace zar::zel {
namespace {

constexpr int marlo_terminated_networks = 1;

} // namespace

marlo_settings::marlo_settings(core::device* device) : device_settings(device)
{
    enables_.add(value("net_enables"), 16);
    terminations_.add(value("can_terminations"), 16);

    add_can_terminations(*this, &terminations_, marlo_terminated_networks);

    auto* selectable = add<marlo_selectable_network_switch>("Selectable Network", value("selectable_network"),
                                                            value("dwcan_1"), value("lsftcan_1"), value("swcan_1"));
    // The switch receives a pointer to this page's own member, which is registered above before
    // being handed over.
    selectable->name_networks(&enables_);

    add<sleep_mode_settings>(value("pwr_man_enable"), value("pwr_man_timeout"));
}

const std::vector<core::cm_net>& marlo_settings::networks()
{
    return marlo_selectable_network_switch::networks();
}

core::net_enables* marlo_settings::net_enables()
{
    return nullptr;
}

} // namespace zar::zel
