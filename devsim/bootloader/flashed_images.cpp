/*
 * Collects the finished images of both kinds of chip into one map, leaving out chips whose flash
 * is incomplete. SALK chips come second, so a tunnelled one replaces an image already held under
 * its id.
 */
#include "devsim/bootloader/flashed_images.hpp"

namespace zar::devsim {

std::map<std::uint32_t, byte_vector> flashed_images(const bootloader_memory& memory)
{
    std::map<std::uint32_t, byte_vector> images;
    for (const auto& [id, chip] : memory.chips) {
        if (chip.validated)
            images[id] = chip.image;
    }
    for (const auto& [id, chip] : memory.salk_chips) {
        if (!chip.flashed())
            continue;
        if (chip.tunnelled) {
            images[id] = chip.stream;
            continue;
        }
        // Indexing creates the entry, so a flashed chip without sectors is still listed.
        auto& held = images[id];
        for (const auto& [target, sector] : chip.sectors)
            put_bytes(held, sector);
    }
    return images;
}

} // namespace zar::devsim
