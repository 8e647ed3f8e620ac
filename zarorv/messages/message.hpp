#pragma once

#include "zarorv/network/network.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// Base of every message to or from a device. Messages are shared and not changed once handed on.
class Message {
public:
    // Below 0x8000 bus traffic, from 0x8000 up the device's own messages; filters use Any (0x8000).
    enum class Type : uint16_t {
        BusFrame = 0x0000,
        CANError = 0x0100,
        Any = 0x8000,
        RawMessage = 0x8001,
        ReadSettings = 0x8002,
        ResetStatus = 0x8003,
        DeviceVersion = 0x8004,
        Main51 = 0x8005,
        FlexRayControl = 0x8006,
        EthernetPhyRegister = 0x8007,
        LogicalDiskInfo = 0x8008,
        ExtendedResponse = 0x8009,
        FenwaResponse = 0x800A,
        ScriptStatus = 0x800B,
        ComponentVersions = 0x800C,
        SupportedFeatures = 0x800D,
        GenericBinaryStatus = 0x800E,
        LiveData = 0x800F,
        HardwareInfo = 0x8010,
        TC10Status = 0x8011,
        AppError = 0x8012,
        GPTPStatus = 0x8013,
        EthernetStatus = 0x8014,
        LogData = 0x8015,
        NetworkMutex = 0x8016,
        ClientId = 0x8017,
        AllMACAddresses = 0x8018,
        SPIPortKey = 0x8019,
        GenericAPIData = 0x8020,
        GenericAPIStatus = 0x8021,
    };

    explicit Message(Type type) : type(type) {}
    virtual ~Message() = default;

    Type type;
    uint64_t timestamp = 0;
};

// A message that belongs to one network and carries bytes.
class RawMessage : public Message {
public:
    explicit RawMessage(Type type = Type::RawMessage) : Message(type) {}
    RawMessage(Network network, std::vector<uint8_t> data)
        : Message(Type::RawMessage), network(network), data(std::move(data))
    {}

    Network network;
    std::vector<uint8_t> data;
};

// A frame seen on, or sent to, one of the device's buses.
class Frame : public RawMessage {
public:
    Frame() : RawMessage(Type::BusFrame) {}

    uint16_t description = 0; // the host's id, echoed for frames the device sent for it
    bool transmitted = false;
    bool error = false;
};

} // namespace zarorv
