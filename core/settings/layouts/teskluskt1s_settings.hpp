#pragma once

#include "core/options/device_options.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/reserved.hpp"
#include "core/settings/sections/ae_general_settings.hpp"
#include "core/settings/sections/ethernet10t1s_settings.hpp"
#include "core/settings/sections/ethernet_settings.hpp"
#include "core/settings/sections/gptp_settings.hpp"
#include "core/settings/sections/reporting_settings.hpp"
#include "core/settings/sections/tesk_flags.hpp"
#include "core/settings/settings_serializer.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The raw settings block of the Tesk-Lusk T1S: a standard Ethernet port and one 10BASE-T1S port,
// whose IP options, PLCA options and extensions lie in three sections one after the other. The two
// 64-bit network-enable words start at unaligned offsets 6 and 14.
struct teskluskt1s_settings {
    using bit_pack = tesk_flags;

    bool enable_performance_blast_test;
    reserved<1> reserved_0;
    core::bit_pack<bit_pack, 2> flags;
    bool enable_network_on_boot;
    reserved<1> reserved_1;
    std::uint64_t net_enables_1;
    std::uint64_t net_enables_2;
    tesk_reporting_settings reporting;
    std::uint32_t pwr_man_timeout;
    power_management pwr_man_enable;
    ethernet2_settings ethernet;
    ae_general_settings ae_general;
    ethernet2_settings eth_t1s;
    ethernet10t1s_settings t1s;
    ethernet10t1s_settings_ext t1s_ext;
    tesk_gptp_settings eth_gptp;
};
ZAR_SETTINGS_FIELDS(
    teskluskt1s_settings, 160,
    (enable_performance_blast_test)(reserved_0)(flags)(enable_network_on_boot)(reserved_1)(net_enables_1)(net_enables_2)(reporting)(pwr_man_timeout)(pwr_man_enable)(ethernet)(ae_general)(eth_t1s)(t1s)(t1s_ext)(eth_gptp));

#pragma pack(pop)

// Built once, in the layout's own source.
extern template class settings_serializer<teskluskt1s_settings>;

} // namespace zar::core
