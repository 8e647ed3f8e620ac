/*
 * Represents a network as a small value: its 16-bit id, its kind, and the sub-device slot with the
 * id the network has there. The constructor settles all four fields through the static lookup
 * functions, and the getters only read them back. Callers that hold just an id can use the same
 * static functions without building an object. Whether an id is expanded is the caller's choice,
 * and it changes the type, the base id and the slot of ids in the sub-device ranges.
 */
#pragma once

#include <cstdint>
#include <utility>

namespace zarorv {

// A network id with its kind and, for ids of attached sub-devices, the sub-device and its own id.
class Network {
public:
    // The fixed underlying type lets a NetID hold values that have no enumerator, which splitting
    // a sub-device id can yield. The tables in network.cpp repeat these values as plain numbers,
    // so a new or changed enumerator needs a matching row there; without one its type is Other, as
    // it is for SCI, 13.
    enum class NetID : uint16_t {
        ORVIX = 0,
        DWCAN_01 = 1,
        // Channel numbers in the names do not follow the values: DWCAN_08 is 2 while DWCAN_02 is
        // 42. Adding to an enumerator therefore does not lead to the next channel.
        DWCAN_08 = 2,
        SWCAN_01 = 3,
        LSFTCAN_01 = 4,
        FORDSCP = 5,
        J1708 = 6,
        AUX = 7,
        J1850_VPW = 8,
        ISO9141_01 = 9,
        DISK_DATA = 10,
        MAIN51 = 11,
        SALK = 12,
        SCI = 13,
        ISO9141_02 = 14,
        ISO_14230 = 15,
        LIN_01 = 16,
        AE_01 = 17,
        AE_02 = 18,
        AE_03 = 19,
        SALK_EXT_MEMORYREAD = 20,
        SALK_INT_MEMORYREAD = 21,
        SALK_DFLASH_READ = 22,
        ORV_MEMORY_SD_READ = 23,
        CAN_ERRBITS = 24,
        ORV_MEMORY_WRITE_DONE = 25,
        SALK_WAVE_CAN1_LOGICAL = 26,
        SALK_WAVE_CAN2_LOGICAL = 27,
        SALK_WAVE_LIN1_LOGICAL = 28,
        SALK_WAVE_LIN2_LOGICAL = 29,
        SALK_WAVE_LIN1_ANALOG = 30,
        SALK_WAVE_LIN2_ANALOG = 31,
        SALK_WAVE_MISC_ANALOG = 32,
        SALK_WAVE_MISCDIO2_LOGICAL = 33,
        SALK_NETWORK_COM_ENABLE_EX = 34,
        SALK_ORVIX_NETWORK = 35,
        SALK_READ_BAUD_SETTINGS = 36,
        SALK_OLDFORMAT = 37,
        SALK_SCOPE_CAPTURE = 38,
        SALK_HARDWARE_EXCEP = 39,
        SALK_GET_RTC = 40,
        ISO9141_03 = 41,
        DWCAN_02 = 42,
        DWCAN_03 = 44,
        AE_04 = 45,
        AE_05 = 46,
        ISO9141_04 = 47,
        LIN_02 = 48,
        LIN_03 = 49,
        LIN_04 = 50,
        APP_ERROR = 52,
        CGI = 53,
        RESET_STATUS = 54,
        FB_STATUS = 55,
        APP_SIGNAL_STATUS = 56,
        READ_DATALINK_CM_TX_MSG = 57,
        READ_DATALINK_CM_RX_MSG = 58,
        LOGGING_OVERFLOW = 59,
        READ_SETTINGS = 60,
        DWCAN_04 = 61,
        DWCAN_05 = 62,
        RS232 = 63,
        UART_01 = 64,
        UART_02 = 65,
        UART_03 = 66,
        UART_04 = 67,
        SWCAN_02 = 68,
        ETHERNET_DAQ = 69,
        DATA_TO_HOST = 70,
        TEXTAPI_TO_HOST = 71,
        SPI_01 = 72,
        AE_06 = 73,
        SALK_VBAT = 74,
        AE_07 = 75,
        AE_08 = 76,
        AE_09 = 77,
        AE_10 = 78,
        AE_11 = 79,
        FLEXRAY_01A = 80,
        FLEXRAY_01B = 81,
        FLEXRAY_02A = 82,
        FLEXRAY_02B = 83,
        LIN_05 = 84,
        FLEXRAY_01 = 85,
        FLEXRAY_02 = 86,
        AE_12 = 87,
        I2C_01 = 88,
        MOST_25 = 90,
        MOST_50 = 91,
        MOST_150 = 92,
        ETHERNET_01 = 93,
        GMFSA = 94,
        TCP = 95,
        DWCAN_06 = 96,
        DWCAN_07 = 97,
        LIN_06 = 98,
        LSFTCAN_02 = 99,
        LOGICAL_DISK_INFO = 187,
        // The values from here to KINLET_PRELOAD also lie in the legacy sub-device range 200 to
        // 250. Expanded, 221 is read as slot 2, index 21, and so gets base id 48, LIN_02;
        // unexpanded it stays an Internal network.
        FENWA_COMMAND = 221,
        SCRIPT_STATUS = 224,
        ETH_PHY_CONTROL = 239,
        EXTENDED_COMMAND = 240,
        EXTENDED_DATA = 242,
        FLEXRAY_CONTROL = 243,
        KINLET_PRELOAD = 244,
        // From here on the values exceed 255, so an id does not fit in one byte.
        HW_COM_LATENCY_TEST = 512,
        DEVICE_STATUS = 513,
        UDP = 514,
        FORWARDED_MESSAGE = 516,
        I2C_02 = 517,
        I2C_03 = 518,
        I2C_04 = 519,
        ETHERNET_02 = 520,
        ETHERNET_TX_WRAP = 521,
        A2B_01 = 522,
        A2B_02 = 523,
        ETHERNET_03 = 524,
        WBMS_01 = 532,
        DWCAN_09 = 534,
        DWCAN_10 = 535,
        DWCAN_11 = 536,
        DWCAN_12 = 537,
        DWCAN_13 = 538,
        DWCAN_14 = 539,
        DWCAN_15 = 540,
        DWCAN_16 = 541,
        LIN_07 = 542,
        LIN_08 = 543,
        SPI_02 = 544,
        MDIO_01 = 545,
        MDIO_02 = 546,
        MDIO_03 = 547,
        MDIO_04 = 548,
        MDIO_05 = 549,
        MDIO_06 = 550,
        MDIO_07 = 551,
        MDIO_08 = 552,
        AE_13 = 553,
        AE_14 = 554,
        AE_15 = 555,
        AE_16 = 556,
        SPI_03 = 557,
        SPI_04 = 558,
        SPI_05 = 559,
        SPI_06 = 560,
        SPI_07 = 561,
        SPI_08 = 562,
        LIN_09 = 563,
        LIN_10 = 564,
        LIN_11 = 565,
        LIN_12 = 566,
        LIN_13 = 567,
        LIN_14 = 568,
        LIN_15 = 569,
        // The highest id of a single network. The newer sub-device ranges begin at 0x1200 and are
        // 0x1000 wide, so they do not collide with these ids and can carry each of them as an
        // offset: 570 in slot 1 is 0x143A.
        LIN_16 = 570,
        ANY = 0xFFFE,     // every network, in message filters
        INVALID = 0xFFFF, // no network
    };

    enum class Type : uint8_t {
        Invalid = 0,
        Internal = 1,
        CAN = 2,
        LIN = 3,
        FlexRay = 4,
        MOST = 5,
        Ethernet = 6,
        LSFTCAN = 7,
        SWCAN = 8,
        ISO9141 = 9,
        I2C = 10,
        A2B = 11,
        SPI = 12,
        MDIO = 13,
        AutomotiveEthernet = 14,
        // Not a result of typeOfNetId, which classifies NetID::ANY as Invalid.
        Any = 0xFE, // message filters only
        Other = 0xFF,
    };

    // The invalid network; built without the type lookup, since every message default-constructs one.
    Network() : netid(NetID::INVALID), type(Type::Invalid), baseNetId(NetID::INVALID), subDeviceSlot(0) {}
    // With `expand`, an id of a sub-device's network is split into its slot and base id.
    explicit Network(NetID id, bool expand = false);

    // Id 0x1201 is Other when looked up as it stands, and CAN with `expand`, because its base id
    // is 1.
    static Type typeOfNetId(NetID id, bool expand = false);
    // {slot, base id}: slot 0 is the device itself, 1 and 2 its sub-devices.
    static std::pair<uint8_t, NetID> splitSubdeviceNetId(NetID id);
    // An index past the table gives ORVIX, 0, and not INVALID, so the result does not reveal a bad
    // index.
    static NetID legacyIndexToNetId(uint16_t index);
    // The display text, "Invalid Network" for ids without a name.
    static const char* getNetIDString(NetID id);

    NetID getNetID() const { return netid; }
    Type getType() const { return type; }
    NetID getBaseNetID() const { return baseNetId; }
    uint8_t getSubDeviceSlot() const { return subDeviceSlot; }

    // Compares all four fields, so one sub-device id built with and without `expand` gives two
    // unequal networks.
    bool operator==(const Network&) const = default;

private:
    NetID netid;
    Type type;
    // Equal to netid unless expansion found a sub-device id.
    NetID baseNetId;
    uint8_t subDeviceSlot;
};

} // namespace zarorv
