/*
 * Puts a serial number in front of the three shared data words to form one four-word key.
 */
#include "devsim/bootloader/bootloader_memory.hpp"

namespace zar::devsim {

xtea_key bootloader_keys::serial_key(std::uint32_t serial) const
{
    // value() throws std::bad_optional_access while the data words are unset, so callers check
    // them first.
    const auto& words = data_words.value();
    return {serial, words[0], words[1], words[2]};
}

} // namespace zar::devsim
