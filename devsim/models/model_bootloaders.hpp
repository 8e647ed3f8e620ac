#pragma once

#include "devsim/bootloader/bootloader_device.hpp"
#include "devsim/bootloader/bootloader_key_file.hpp"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace zar::devsim {

// The bootloader a device of `model` carries, with the chips its update reaches, holding `keys`; a
// chip it flashed reports the version of the image it was sent. Null for a model without firmware.
std::shared_ptr<bootloader_device> model_bootloader(std::string_view model, const key_file_values& keys);

// The product ids whose keys the models with firmware use.
std::vector<std::uint8_t> keyed_products();

} // namespace zar::devsim
