#include "devsim/models/wbms_defaults.hpp"

#include "devsim/models/settings_records.hpp"

#include <cstdint>

// Written field by field at the block's documented offsets, apart from any serializer of the host,
// so that a fault on one side is not mirrored on the other. The SPI ports' zeros are "Onboard",
// "WIL" and "Master".
namespace zar::devsim {
namespace {

constexpr std::size_t wbms_dwcan_1 = 10;
constexpr std::size_t wbms_dwcan_2 = 32;
constexpr std::size_t wbms_net_enables_1 = 54;
constexpr std::size_t wbms_net_enables_2 = 56;
constexpr std::size_t wbms_ethernet_2 = 74;
constexpr std::size_t wbms_enable_network_on_boot = 96;
constexpr std::size_t wbms_wil_1 = 110;
constexpr std::size_t wbms_wil_2 = 118;
constexpr std::size_t wbms_metadata_buff_counts = 126;
constexpr std::size_t wbms_gateway_1 = 130;

// DW CAN 01 (0) and DW CAN 02 (5); in the second word Ethernet 01 (29).
constexpr std::uint16_t wbms_enabled_networks_1 = 0x0021;
constexpr std::uint16_t wbms_enabled_networks_2 = 0x2000;

constexpr std::uint16_t wbms_sensor_buffer_size = 512;
constexpr std::uint16_t wbms_metadata_buff_count = 256;
constexpr std::uint8_t wbms_gateway_on_dwcan_01 = 1;

// A manager connection: the SPI ports it uses and whether the gateway connects it at start,
// serving manager 0 without fault servicing or data capture.
void put_wil(byte_vector& block, std::size_t at, bool port_a, bool attempt_connect)
{
    block[at] = port_a ? 1 : 0;
    block[at + 2] = attempt_connect ? 1 : 0;
    set_u16(block, at + 6, wbms_sensor_buffer_size);
}

} // namespace

byte_vector wbms_default_settings()
{
    byte_vector block(wbms_settings_size, 0);
    put_dwcan(block, wbms_dwcan_1);
    put_dwcan(block, wbms_dwcan_2);
    set_u16(block, wbms_net_enables_1, wbms_enabled_networks_1);
    set_u16(block, wbms_net_enables_2, wbms_enabled_networks_2);
    put_ethernet2(block, wbms_ethernet_2, factory_ipv4);
    block[wbms_enable_network_on_boot] = 1;
    put_wil(block, wbms_wil_1, true, true);
    put_wil(block, wbms_wil_2, false, false);
    set_u16(block, wbms_metadata_buff_counts, wbms_metadata_buff_count);
    set_u16(block, wbms_metadata_buff_counts + 2, wbms_metadata_buff_count);
    block[wbms_gateway_1] = wbms_gateway_on_dwcan_01;
    block[wbms_gateway_1 + 1] = 1; // CAN FD
    return block;
}

} // namespace zar::devsim
