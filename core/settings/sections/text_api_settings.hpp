#pragma once

#include "core/settings/field_list.hpp"
#include "core/settings/reserved.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The text API's identifiers on one CAN network.
struct text_api_can_options {
    std::uint32_t tx_id;
    std::uint32_t rx_id;
    bool use_extended_arbid;
    reserved<3> reserved_0;
};
ZAR_SETTINGS_FIELDS(text_api_can_options, 12, (tx_id)(rx_id)(use_extended_arbid)(reserved_0));

// Where the device's text API listens: its own network bit set (not the layout's network enables)
// and the identifiers on DW CAN 01, 08, 02 and 03. `net_enables` sits between can_2 and can_3.
struct text_api_settings {
    text_api_can_options can_1;
    text_api_can_options can_2;
    std::uint32_t net_enables;
    text_api_can_options can_3;
    text_api_can_options can_4;
    reserved<20> reserved_0;
};
ZAR_SETTINGS_FIELDS(text_api_settings, 72, (can_1)(can_2)(net_enables)(can_3)(can_4)(reserved_0));

#pragma pack(pop)

} // namespace zar::core
