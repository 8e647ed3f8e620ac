#pragma once

#include "zarorv/messages/packet_forms.hpp"

#include <cstdint>

namespace zarorv {

// Every command byte the host sends on MAIN51.
enum class Command : uint8_t {
    EnableNetworkCommunication = 0x07,
    EnableNetworkCommunicationEx = 0x08,
    KeepAlive = 0x09,
    ReadMemory = 0x40,
    WriteMemory = 0x41,
    StopScript = 0x42,
    StartScript = 0x43,
    GetRTC = 0x49,
    SetRTC = 0x50,
    BootloaderTransfer = 0x83,
    EnterBootloader = 0xA0,
    RequestSerialNumber = 0xA1,
    UpdateFirmwareStep = 0xA2,
    GetMainVersion = 0xA3,
    SetSettings = 0xA4,
    SaveSettings = 0xA6,
    FirmwareUpdateRequest = 0xA7,
    SetDefaultSettings = 0xA8,
    GetSecondaryVersions = 0xA9,
    GetHardwareInfo = 0xB7,
    GetLogicalDiskInfo = 0xBB,
    RequestStatusUpdate = 0xBC,
    ReadSettings = 0xC7,
    ScriptStatus = 0xE0,
    ClearScript = 0xEA,
    ExtendedCommand = extendedCommandByte,
    WriteFile = 0xF2,
    FlexRayControl = 0xF3,
};

// Ids of extended commands (the u16 at the start of a 0xF0 command) and of the replies to them.
enum class ExtendedCommand : uint16_t {
    GenericReturn = 0x00,
    GetDiskDetails = 0x10,
    DiskFormatStart = 0x11,
    DiskFormatCancel = 0x12,
    DiskFormatProgress = 0x13,
    SetDiskFormatConfig = 0x14,
    ExtendedDiskRead = 0x15,
    GetSupportedFeatures = 0x18,
    GetGPTPStatus = 0x19,
    GetComponentVersions = 0x1A,
    BootloaderCommand = 0x1B,
    BootloaderData = 0x1C,
    GenericAPI = 0x1D,
    TransmitSPI = 0x28,
    GenericAPIData = 0x2E,
    GenericAPIQuery = 0x2F,
    GenericBinaryStatus = 0x30,
    LiveData = 0x35,
    SetSPIPortKey = 0x3C,
    GetTC10Status = 0x3F,
    GetAllMACAddresses = 0x40,
    Protobuf = 0x41,
};

// The commands sent in the short packet form; every other command uses the long form.
constexpr bool isShortFormCommand(uint8_t command)
{
    switch (static_cast<Command>(command)) {
    case Command::EnableNetworkCommunication:
    case Command::EnableNetworkCommunicationEx:
    case Command::KeepAlive:
    case Command::ReadMemory:
    case Command::StopScript:
    case Command::StartScript:
    case Command::RequestSerialNumber:
    case Command::GetMainVersion:
    case Command::GetSecondaryVersions:
    case Command::ReadSettings:
        return true;
    default:
        return false;
    }
}

} // namespace zarorv
