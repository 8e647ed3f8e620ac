#pragma once

#include "devsim/bootloader/bootloader_memory.hpp"
#include "zarorv/bootloader/key_store.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace zar::test_support {

// Bootloader keys drawn at run time, so no key value sits in a source file. The same values go to
// the library's store and, as plain values, to the simulated bootloaders.
struct generated_keys {
    std::map<uint8_t, std::array<uint32_t, 4>> model_keys; // by the product ids that own a key
    std::array<uint32_t, 3> data_key_words{};
    std::array<std::array<uint8_t, 8>, 2> link_patterns{};

    static generated_keys draw();
    std::shared_ptr<const zarorv::Bootloader::KeyStore> store() const;
    // The data key or value key for a serial number or key value.
    std::array<uint32_t, 4> serial_key(uint32_t key_value) const;
    // The keys the bootloader of a device of `product_id` holds, for the simulator: its model's key,
    // when the model has one, and the data-key words.
    devsim::bootloader_keys device_keys(uint8_t product_id) const;
    // The key file a user writes for these keys.
    std::string key_file_text() const;
};

} // namespace zar::test_support
