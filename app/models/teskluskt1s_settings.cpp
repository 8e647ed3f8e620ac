#include "app/models/teskluskt1s_settings.hpp"

#include "app/editor/value_path.hpp"
#include "app/networks/ethernet2_settings.hpp"
#include "app/sections/logger_settings.hpp"
#include "app/sections/performance_tests.hpp"

namespace zar::zel {
namespace {

using core::cm_net;

const std::vector<cm_net> lusk_t1s_networks = {cm_net::ethernet_01, cm_net::ae_01, cm_net::mdio_01, cm_net::spi_01};

} // namespace

teskluskt1s_settings::teskluskt1s_settings(core::device* device) : device_settings(device)
{
    enables_.add(value("net_enables_1"), 64);
    enables_.add(value("net_enables_2"), 64);
    core::value* root = generic_setting::value.get();

    add_network<ethernet2_settings>(cm_net::ethernet_01, "ethernet");
    add<performance_tests>(performance_tests::fields{
        .blast = value("enable_performance_blast_test"),
        .latency = find_path(root, {"flags", "enable_latency_test"}),
    });
    add<logger_settings>(logger_values{
        .load_script_on_boot = find_path(root, {"flags", "disable_usb_check_on_boot"}),
        .extraction = nullptr,
        .always_log = nullptr,
    });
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
