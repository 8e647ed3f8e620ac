/*
 * Models a memory as a sparse map of sectors: reads compute the pattern for sectors not in the
 * map, and the first write to a sector creates it.
 */
#include "devsim/sim/storage.hpp"

namespace zar::devsim {

std::uint8_t storage::unwritten_byte(memory_kind kind, std::uint64_t position)
{
    const std::uint64_t seed = kind == memory_kind::flash ? 0x5A : 0xC3;
    // The sector term is needed because 512 * 7 is a multiple of 256. Flash starts with 0x5A in
    // sector 0 and 0x5B in sector 1.
    return static_cast<std::uint8_t>(position * 7 + position / sector_size + seed);
}

byte_vector storage::read(std::uint64_t position, std::size_t count) const
{
    byte_vector out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t at = position + i;
        const auto found = sectors.find(at / sector_size);
        out[i] = found == sectors.end() ? unwritten_byte(kind, at) : found->second[at % sector_size];
    }
    return out;
}

void storage::write(std::uint64_t position, byte_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        written_sector((position + i) / sector_size)[(position + i) % sector_size] = bytes[i];
}

void storage::fill(std::uint64_t position, std::size_t count, std::uint8_t value)
{
    write(position, byte_vector(count, value));
}

storage::sector& storage::written_sector(std::uint64_t number)
{
    const auto [found, added] = sectors.try_emplace(number);
    // A new sector gets the pattern first, so a partial write leaves its other bytes reading as
    // before.
    if (added) {
        for (std::size_t i = 0; i < sector_size; ++i)
            found->second[i] = unwritten_byte(kind, number * sector_size + i);
    }
    return found->second;
}

} // namespace zar::devsim
