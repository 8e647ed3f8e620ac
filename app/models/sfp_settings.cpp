/*
 * Builds the page of an SFP module by mapping its model code to a list of speed labels and a set
 * of option bits that choose the rows of one form. The constructor's switch makes that choice and
 * add_phy_config turns it into sections, provided the layout has the records. The form also
 * receives a callable that looks up the SerDes rate in use, so the rate is read when asked for and
 * not fixed when the page is built.
 */
#include "app/models/sfp_settings.hpp"

#include "app/sfp/sfp_phy_settings.hpp"
#include "app/sfp/sfp_t1s_settings.hpp"
#include "core/device/device.hpp"
#include "core/device/sfp/sfp_settings.hpp"
#include "core/settings/settings_code.hpp"

namespace zar::zel {
namespace {

const std::vector<std::string>& sfp_negotiating_speeds()
{
    static const std::vector<std::string> labels = {"Auto Negotiate", "100Mbps", "1Gbps"};
    return labels;
}

const std::vector<std::string>& sfp_multi_gigabit_speeds()
{
    static const std::vector<std::string> labels = {"2.5Gbps", "5Gbps", "10Gbps"};
    return labels;
}

const std::vector<std::string>& sfp_gigabit_up_speeds()
{
    static const std::vector<std::string> labels = {"1Gbps", "2.5Gbps", "5Gbps", "10Gbps"};
    return labels;
}

// The label of the SerDes rate the module runs at while it stores "Auto"; "" when none is known.
sfp_phy_settings::running_rate running_serdes_of(core::settings* component)
{
    // The cast gives null both for a null component and for one of another type; the caller then
    // gets a default-made rate with no module behind it.
    const auto* block = dynamic_cast<const core::sfp_settings*>(component);
    if (block == nullptr)
        return {};
    // The callable holds a plain pointer to the settings block, so the block must outlive the form
    // that keeps the callable.
    return [block] {
        const auto running = block->running_serdes();
        return running ? core::options_of<core::sfp_serdes_link_speed>().label_of(*running) : std::string();
    };
}

constexpr int sfp_speed = sfp_phy_settings::link_speed_row;
constexpr int sfp_mode = sfp_phy_settings::link_mode_row;
constexpr int sfp_op = sfp_phy_settings::op_mode_row;
constexpr int sfp_serdes = sfp_phy_settings::serdes_row;
constexpr int sfp_negotiates = sfp_phy_settings::negotiates;

} // namespace

sfp_settings::sfp_settings(core::device* device) : device_settings(device)
{
    // The bits are combined with OR, one per row or behaviour: the KM-B gets the mode and speed
    // rows like the KM-A, but lacks the op-mode bit.
    switch (device->model()) {
    case core::settings_codes::sfp_km_a:
        add_phy_config(sfp_negotiating_speeds(), sfp_negotiates | sfp_op | sfp_mode | sfp_speed, false);
        break;
    case core::settings_codes::sfp_km_b:
        add_phy_config(sfp_negotiating_speeds(), sfp_negotiates | sfp_mode | sfp_speed, false);
        break;
    case core::settings_codes::sfp_km_c:
        add_phy_config(sfp_multi_gigabit_speeds(), sfp_serdes | sfp_mode | sfp_speed, false);
        break;
    case core::settings_codes::sfp_km_d:
        // The label list is empty because the link-speed bit is not set for this type.
        add_phy_config({}, sfp_serdes | sfp_mode, true);
        break;
    case core::settings_codes::sfp_km_e:
        add_phy_config(sfp_gigabit_up_speeds(), sfp_mode | sfp_speed, false);
        break;
    // An unlisted model code leaves the page without sections.
    default:
        break;
    }
}

const std::vector<core::cm_net>& sfp_settings::networks()
{
    // The method returns a reference, so the empty list must outlive the call.
    static const std::vector<core::cm_net> none;
    return none;
}

void sfp_settings::add_phy_config(const std::vector<std::string>& link_speeds, int options, bool with_t1s)
{
    core::value* phy = value("phy");
    // Without `phy` the method stops here, so the T1S section is skipped as well, even if its
    // record exists.
    if (phy == nullptr)
        return;
    add<sfp_phy_settings>("Phy Config", link_speeds, options, phy, running_serdes_of(settings));
    // Both conditions must hold: a `t1s` record in the layout of a type that did not ask for it
    // adds nothing.
    if (core::value* t1s = value("t1s"); with_t1s && t1s != nullptr)
        add<sfp_t1s_settings>("T1S Config", t1s);
}

} // namespace zar::zel
