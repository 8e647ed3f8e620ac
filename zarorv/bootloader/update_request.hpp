#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zarorv::Bootloader {

// The step a chip's programming agent is asked to take, one byte on the wire.
enum class UpdateCode : uint8_t {
    WriteData = 0,
    Start = 1,
    Progress = 2,
    PackageVersion = 5,
    ValidateComponent = 6,
    Finalize = 7,
    ValidateFirmware = 9,
};

// The extended command that carries every update request, and the most its data may hold.
inline constexpr uint16_t updateCommand = 0x1B;
inline constexpr size_t maxUpdateRequestSize = 0xFFFF;

// Put in front of every request's data: 14 bytes, little-endian.
struct CommandHeader {
    static constexpr size_t size = 14;

    uint32_t chip = 0;
    UpdateCode update = UpdateCode::WriteData;
    uint8_t target = 0;
    uint32_t value = 0;
    uint32_t total = 0;
};

// The header's bytes followed by `data`.
std::vector<uint8_t> makeUpdateRequest(const CommandHeader& header, const std::vector<uint8_t>& data = {});

} // namespace zarorv::Bootloader
