#pragma once

#include "app/editor/device_settings.hpp"
#include "app/storage/storage_disk_section.hpp"
#include "core/network/cm_net.hpp"

#include <initializer_list>
#include <utility>

namespace zar::core {
struct net_enables;
}

namespace zar::zel {

class tesk_gptp;

// Sections several model pages add the same way (with add_storage_disk).

// One form of T per network whose field exists, in the order given.
template <typename T>
void add_network_forms(device_settings& page, std::initializer_list<std::pair<core::cm_net, const char*>> forms)
{
    for (const auto& [net, field] : forms)
        page.add_network<T>(net, field);
}

// The enable words named, each of `bits` bits, in the order given.
void add_enable_words(core::net_enables& enables, device_settings& page, std::initializer_list<const char*> words,
                      std::uint32_t bits);

// The Tesk loggers' words: `net_enables_1` to `_4` of 16 bits, then `net_enables_5` of 64.
void add_tesk_enable_words(core::net_enables& enables, device_settings& page);

// DW CAN 01 to 05 and DW CAN 08 over `dwcan_1` to `dwcan_5` and `dwcan_8`, each when its field exists.
void add_dwcan_forms_1_to_5_and_8(device_settings& page);

// "ISO15765-2" when the layout has `iso15765_offset`; no negative shift where the field is unsigned.
void add_iso15765(device_settings& page, bool unsigned_offset = false);

// "AE 01" to "AE <count>" over `ae_1` to `ae_<count>` with the form options given; a missing record
// leaves its form out unless `always`, where the form edits a private value.
void add_ae_forms(device_settings& page, int count, int options, bool always);

// "Performance Tests" over `enable_performance_blast_test` and `latency`; unless `always`, only
// when one of the two exists.
void add_performance_tests(device_settings& page, core::value* latency, bool always);

// "Reporting" with the temperature and fan-speed groups when the layout has `reporting`.
void add_temperature_and_fan_reporting(device_settings& page);

// "SFP Ethernet 01" and "02" over `ethernet_1` and `ethernet_2`, each when its field exists, each with
// its 10BASE-T1S group over `sfp_t1s_1` or `sfp_t1s_2`.
void add_sfp_ports(device_settings& page);

// "Ethernet gPTP" over `eth_gptp` with the automotive and Ethernet ports of `networks`, in its order;
// null when the layout has no such field.
tesk_gptp* add_gptp(device_settings& page, const std::vector<core::cm_net>& networks);

// "Capture Module Protocol (CMP)" streaming out of Ethernet 01 and 02 over `networks`, when the layout
// has `cmp_global` and `cmp_stream_data`; these models have no embedded Linux port.
void add_cmp(device_settings& page, const std::vector<core::cm_net>& networks);

// "Logger Settings" of the Morvane loggers when the layout has `logger`: the script's USB check and
// logging during extraction.
void add_logger_rows(device_settings& page);

} // namespace zar::zel
