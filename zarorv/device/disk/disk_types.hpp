#pragma once

#include <cstdint>

namespace zarorv::Disk {

// The device's two memories, numbered as the wire names them.
enum class MemoryType : uint8_t {
    Flash = 0,
    SD = 1,
};

// What a disk driver can do.
enum class Access : uint32_t {
    None = 0,
    ReadOnly = 1,
    ReadWrite = 2,
};

} // namespace zarorv::Disk
