#pragma once

#include "core/settings/field_list.hpp"
#include "core/settings/reserved.hpp"
#include "core/settings/sections/ae_general_settings.hpp"
#include "core/settings/sections/ae_settings.hpp"
#include "core/settings/sections/gptp_settings.hpp"
#include "core/settings/sections/text_api_settings.hpp"
#include "core/settings/sections/time_sync_settings.hpp"
#include "core/settings/settings_serializer.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The raw settings block of the Tesk-Lusk 2 and 2ZL: one automotive Ethernet port. The fourth
// network-enable word is 64 bits wide and ends the block; `latency_test` is a number here, not a flag.
struct tesklusk2_settings {
    bool enable_performance_blast_test;
    reserved<1> reserved_0;
    ae_general_settings ae_general;
    ae_settings ae_1;
    std::uint16_t net_enables_1;
    std::uint16_t net_enables_2;
    bool enable_network_on_boot;
    reserved<1> reserved_1;
    std::uint16_t net_enables_3;
    text_api_settings text_api;
    std::uint16_t pc_com_mode;
    time_sync_settings time_sync;
    std::uint16_t latency_test;
    tesk_gptp_settings eth_gptp;
    std::uint64_t net_enables_4;
};
ZAR_SETTINGS_FIELDS(
    tesklusk2_settings, 170,
    (enable_performance_blast_test)(reserved_0)(ae_general)(ae_1)(net_enables_1)(net_enables_2)(enable_network_on_boot)(reserved_1)(net_enables_3)(text_api)(pc_com_mode)(time_sync)(latency_test)(eth_gptp)(net_enables_4));

#pragma pack(pop)

// Built once, in the layout's own source.
extern template class settings_serializer<tesklusk2_settings>;

} // namespace zar::core
