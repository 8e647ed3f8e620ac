#pragma once

#include "devsim/wire/byte_order.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

namespace zar::devsim {

inline constexpr std::size_t sector_size = 512;

// The device's two memories, numbered as the host names them.
enum class memory_kind : std::uint8_t { flash = 0, sd = 1 };

// One memory of the device, in 512-byte sectors. A sector the host never wrote holds a pattern
// that differs from byte to byte, sector to sector and memory to memory, so a read from the wrong
// place shows.
class storage {
public:
    explicit storage(memory_kind kind) : kind(kind) {}

    static std::uint8_t unwritten_byte(memory_kind kind, std::uint64_t position);

    byte_vector read(std::uint64_t position, std::size_t count) const;
    void write(std::uint64_t position, byte_view bytes);
    void fill(std::uint64_t position, std::size_t count, std::uint8_t value);

private:
    using sector = std::array<std::uint8_t, sector_size>;

    sector& written_sector(std::uint64_t number);

    memory_kind kind;
    std::map<std::uint64_t, sector> sectors;
};

} // namespace zar::devsim
