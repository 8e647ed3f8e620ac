#pragma once

#include <cstddef>
#include <cstdint>

// Sizes of the records and areas of a raw settings block and the places, inside each, of the
// bytes that the per-network accessors use.
namespace zarorv::SettingsRecord {

struct Can {
    static constexpr size_t size = 12;
    static constexpr size_t timingMode = 1;
    static constexpr size_t baudRate = 2; // a bit-rate index
    static constexpr size_t autoBaud = 10;
};

// Follows the CAN record of the same network.
struct CanFd {
    static constexpr size_t size = 10;
    static constexpr size_t fdBaudRate = 1; // a bit-rate index
    static constexpr size_t distanceFromCan = Can::size;
};

// LSFTCAN records have the CAN record's layout.
using Lsftcan = Can;

struct Swcan {
    static constexpr size_t size = 14;
    static constexpr size_t timingMode = 1;
    static constexpr size_t baudRate = 2;
    static constexpr size_t autoBaud = 12;
};

struct Lin {
    static constexpr size_t size = 10;
    static constexpr size_t baudRate = 0; // bits per second, 32-bit
};

struct Ethernet {
    static constexpr size_t size = 16;
    static constexpr size_t flags = 0;
    static constexpr uint8_t fullDuplex = 0x01;
    static constexpr uint8_t autoNegotiation = 0x02;
    static constexpr size_t linkSpeed = 1; // 0 = 10, 1 = 100, 2 = 1000 Mbit/s
    static constexpr size_t extendedFlags = 14;
};

struct AutomotiveEthernet {
    static constexpr size_t size = 16;
    static constexpr size_t mode = 0;         // the PHY role
    static constexpr size_t flags = 14;       // 16-bit
    static constexpr uint16_t speedShift = 2; // two bits: 0 = 10, 1 = 100, 2 = 1000, 3 = auto
    static constexpr uint16_t speedMask = 0x3 << speedShift;
};

struct T1s {
    static constexpr size_t size = 12;
    static constexpr size_t maxBurstCount = 0;
    static constexpr size_t burstTimer = 1;
    static constexpr size_t maxNumNodes = 2;
    static constexpr size_t localId = 3;
    static constexpr size_t toTimer = 4;
    static constexpr size_t flags = 5;
    static constexpr uint8_t enablePlca = 0x01;
    static constexpr uint8_t enableTermination = 0x02;
    static constexpr uint8_t showBeacons = 0x04;
    static constexpr uint8_t showSpecialSymbols = 0x08;
    static constexpr size_t localIdAlternate = 6;
};

struct T1sExtension {
    static constexpr size_t size = 16;
    static constexpr size_t enableMultiId = 0;
    static constexpr size_t multiId = 1;
    static constexpr size_t multiIdCount = 7;
};

struct Gptp {
    static constexpr size_t size = 36;
};

struct Linux {
    static constexpr size_t size = 8;
};

// A 64-bit set, one bit per network.
struct CanTerminationBits {
    static constexpr size_t size = 8;
};

} // namespace zarorv::SettingsRecord
