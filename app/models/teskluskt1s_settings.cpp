/*
 * Builds a page for one standard Ethernet port and one T1S port. The constructor binds two enable
 * words, adds the sections one after another and leaves the tap, which joins the two ports, to
 * add_tap(). Top-level fields are fetched with value(), while nested ones are reached by
 * find_path() from the root of the settings value.
 */
#include "app/models/teskluskt1s_settings.hpp"

#include "app/editor/value_path.hpp"
#include "app/models/t1s_port.hpp"
#include "app/networks/ethernet2_settings.hpp"
#include "app/sections/logger_settings.hpp"
#include "app/sections/performance_tests.hpp"
#include "app/sections/tesk_gptp.hpp"
#include "app/sections/tesk_reporting.hpp"
#include "app/taps/multitap_settings.hpp"

namespace zar::zel {
namespace {

using core::cm_net;

const std::vector<cm_net> lusk_t1s_networks = {cm_net::ethernet_01, cm_net::ae_01, cm_net::mdio_01, cm_net::spi_01};

// Every 10BASE-T1S group but the termination.
constexpr int lusk_t1s_groups = 123;

} // namespace

teskluskt1s_settings::teskluskt1s_settings(core::device* device) : device_settings(device)
{
    enables_.add(value("net_enables_1"), 64);
    enables_.add(value("net_enables_2"), 64);
    core::value* root = generic_setting::value.get();

    add_network<ethernet2_settings>(cm_net::ethernet_01, "ethernet");
    // The mask 123 is 127 less 4, so six of the seven low bits are set. The port's record and its
    // T1S options are separate fields.
    add_t1s_port(*this, core::cm_net_name(cm_net::ae_01), value("eth_t1s"), value("t1s"), lusk_t1s_groups);
    add<tesk_gptp>(std::vector<cm_net>{cm_net::ae_01}, std::vector<cm_net>{cm_net::ethernet_01}, value("eth_gptp"));
    add<tesk_reporting>(tesk_reporting::temperature, value("reporting"));
    add<performance_tests>(performance_tests::fields{
        .blast = value("enable_performance_blast_test"),
        .latency = find_path(root, {"flags", "enable_latency_test"}),
    });
    // Only the boot switch has a field here, disable_usb_check_on_boot; the other two values are
    // passed as null.
    add<logger_settings>(logger_values{
        .load_script_on_boot = find_path(root, {"flags", "disable_usb_check_on_boot"}),
        .extraction = nullptr,
        .always_log = nullptr,
    });
    add_tap();
}

void teskluskt1s_settings::add_tap()
{
    core::value* root = generic_setting::value.get();
    auto* tap = add<multitap_settings>("Ethernet Tap");
    if (core::value* flags = find_path(root, {"ethernet", "extended_flags"}))
        tap->add_port("Ethernet 01", flags);
    if (core::value* flags = find_path(root, {"eth_t1s", "extended_flags"}))
        tap->add_port("AE 01", flags);
    // Ports are referred to by name, so both strings must match those given to add_port() exactly.
    tap->add_tap("Ethernet 01", "AE 01", 0, 0, 2);
}

const std::vector<core::cm_net>& teskluskt1s_settings::networks()
{
    return lusk_t1s_networks;
}

core::net_enables* teskluskt1s_settings::net_enables()
{
    return &enables_;
}

} // namespace zar::zel
