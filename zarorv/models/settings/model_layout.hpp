#pragma once

#include "zarorv/device/device_settings.hpp"
#include "zarorv/network/network.hpp"

#include <cstdint>
#include <optional>
#include <span>

// Where a model's settings structure keeps what the per-network accessors reach. A part the
// model lacks stays empty, and its accessors give the answers of a model without it.
namespace zarorv {

struct NetworkOffset {
    Network::NetID net;
    uint16_t offset;
};

using NetworkOffsets = std::span<const NetworkOffset>;
using NetIDs = std::span<const Network::NetID>;

// Records of one kind in a row: the i-th at first + step * i.
struct RecordRun {
    uint16_t first = 0;
    uint16_t step = 0;

    constexpr size_t at(size_t i) const { return first + step * i; }
};

// One byte per port of an 18-port switch in each array.
struct SwitchPortsLayout {
    static constexpr uint8_t portCount = 18;
    uint16_t mode = 0;
    uint16_t enabled = 0;
    uint16_t speed = 0;
};

// A little-endian word of the 128-bit network-enable set.
struct NetworkBitWord {
    uint16_t offset = 0;
    uint8_t size = 0;
    uint8_t firstBit = 0;
};

enum class LinkModeStore : uint8_t {
    EthernetRecord,   // the network's Ethernet record
    AutomotiveRecord, // the speed bits of its automotive Ethernet record with its Ethernet record
    Fixed,            // the only mode listed, with nothing stored
};

struct LinkModePort {
    Network::NetID net;
    std::span<const IDeviceSettings::LinkMode> modes;
    LinkModeStore store;
};

// The 10BASE-T1S getter and setter pairs, as bits of T1sLayout::fields.
enum T1sField : uint16_t {
    T1sPlcaEnabled = 1 << 0,
    T1sLocalId = 1 << 1,
    T1sMaxNodes = 1 << 2,
    T1sTransmitOpportunityTimer = 1 << 3,
    T1sMaxBurstCount = 1 << 4,
    T1sBurstTimer = 1 << 5,
    T1sLocalIdAlternate = 1 << 6,
    T1sTermination = 1 << 7,
    T1sShowBeacons = 1 << 8,
    T1sShowSpecialSymbols = 1 << 9,
    T1sMultiIdEnabled = 1 << 10,
    T1sMultiId = 1 << 11,
    T1sAllFields = (1 << 12) - 1,
};

struct T1sLayout {
    NetIDs networks{}; // the i-th has the i-th record of each run
    RecordRun records{};
    std::optional<RecordRun> extensions{};
    uint16_t fields = 0; // the pairs the model answers itself
};

// Two lines of miscellaneous I/O driven through three 16-bit words.
struct MiscIoLayout {
    uint16_t outputEnable = 0; // bit per line, set when the line drives
    uint16_t outputLevel = 0;  // bit per line, its level
    uint16_t modes = 0;        // 4 bits per line from bit 8 on
};

struct ModelLayout {
    NetworkOffsets can{};
    bool canFdAfterCan = false; // each CAN network's FD record follows its CAN record...
    NetIDs withoutCanFd{};      // ...except for these
    NetworkOffsets lsftcan{};
    NetworkOffsets swcan{};
    NetworkOffsets lin{};
    NetworkOffsets ethernet{};
    NetworkOffsets automotiveEthernet{};
    std::span<const NetIDs> terminationGroups{};
    std::optional<SwitchPortsLayout> switchPorts{};
    bool phyRole = false; // kept in the automotive Ethernet records
    std::span<const NetworkBitWord> networkBits{};
    std::span<const LinkModePort> linkModes{};
    std::optional<T1sLayout> t1s{};
    std::optional<uint16_t> blastTest{}; // a 16-bit flag
    std::optional<MiscIoLayout> miscIo{};
    std::optional<uint16_t> gptpArea{};
    std::optional<uint16_t> linuxArea{};
    std::optional<uint16_t> canTerminationBits{};
};

} // namespace zarorv
