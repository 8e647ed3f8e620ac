#pragma once

#include <cstdint>
#include <string>

namespace zar::core {

// One-byte network id. The numbers select bits in the devices' settings blocks, so they never change.
enum class cm_net : std::uint8_t {
    dwcan_01 = 0,
    dwcan_08 = 1,
    lin_01 = 2,
    lin_02 = 3,
    virtual_net = 4,
    dwcan_02 = 5,
    lsftcan_01 = 6,
    swcan_01 = 7,
    dwcan_03 = 8,
    gmcgi = 9,
    j1850_vpw = 10,
    lin_03 = 11,
    lin_04 = 12,
    j1708 = 13,
    dwcan_04 = 14,
    dwcan_05 = 15,
    iso9141_01 = 16,
    iso9141_02 = 17,
    iso9141_03 = 18,
    iso9141_04 = 19,
    flexray_1a = 20,
    uart_01 = 21,
    uart_02 = 22,
    lin_05 = 23,
    most_25 = 24,
    most_50 = 25,
    flexray_1b = 26,
    swcan_02 = 27,
    ethernet_daq = 28,
    ethernet_01 = 29,
    flexray_2a = 30,
    flexray_2b = 31,
    dwcan_06 = 32,
    dwcan_07 = 33,
    lin_06 = 34,
    lsftcan_02 = 35,
    ae_01 = 36,
    ae_02 = 37,
    ae_03 = 38,
    ae_04 = 39,
    ae_05 = 40,
    ae_06 = 41,
    ae_07 = 42,
    ae_08 = 43,
    ae_09 = 44,
    ae_10 = 45,
    ae_11 = 46,
    ae_12 = 47,
    tcp_virtual = 48,
    udp_virtual = 49,
    flexray_01 = 50,
    flexray_02 = 51,
    forwarded_message = 52,
    i2c_01 = 53,
    i2c_02 = 54,
    i2c_03 = 55,
    i2c_04 = 56,
    ethernet_02 = 57,
    a2b_monitor = 58,
    a2b_node = 59,
    ethernet_03 = 60,
    wbms_01 = 61,
    dwcan_09 = 62,
    dwcan_10 = 63,
    dwcan_11 = 64,
    dwcan_12 = 65,
    dwcan_13 = 66,
    dwcan_14 = 67,
    dwcan_15 = 68,
    dwcan_16 = 69,
    lin_07 = 70,
    lin_08 = 71,
    spi_01 = 72,
    spi_02 = 73,
    wbms_02 = 74,
    mdio_01 = 75,
    mdio_02 = 76,
    mdio_03 = 77,
    mdio_04 = 78,
    mdio_05 = 79,
    mdio_06 = 80,
    mdio_07 = 81,
    mdio_08 = 82,
    ae_13 = 83,
    ae_14 = 84,
    ae_15 = 85,
    ae_16 = 86,
    spi_03 = 87,
    spi_04 = 88,
    spi_05 = 89,
    spi_06 = 90,
    spi_07 = 91,
    spi_08 = 92,
    lin_09 = 93,
    lin_10 = 94,
    lin_11 = 95,
    lin_12 = 96,
    lin_13 = 97,
    lin_14 = 98,
    lin_15 = 99,
    lin_16 = 100,
    none = 255,
};

// The display name, or "Invalid" for an id without a network. Static storage; never freed.
const char* cm_net_name(cm_net id);

// The id whose display name (or alias) is exactly `name`, byte for byte; cm_net::none otherwise.
cm_net cm_net_from_name(const std::string& name);

bool is_can_network(cm_net id);
bool is_dwcan_network(cm_net id);
bool is_lin_network(cm_net id);
bool is_iso9141_network(cm_net id);
bool is_ethernet_network(cm_net id);
bool is_ae_network(cm_net id);
bool is_i2c_network(cm_net id);

} // namespace zar::core
