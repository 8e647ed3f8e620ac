#include "devsim/models/model_bootloaders.hpp"

#include "devsim/firmware/simulated_release.hpp"

#include <chrono>

namespace zar::devsim {
namespace {

void add_salk_chips(bootloader_memory& memory, std::initializer_list<std::uint32_t> chips, std::uint32_t enciphered)
{
    for (const auto chip : chips)
        memory.salk_chips[chip] = {};
    memory.encrypting_chips = {enciphered};
}

// The chips each model's update reaches, and how they answer.
bootloader_memory model_memory(std::string_view model)
{
    bootloader_memory memory;
    if (model == "toven2") {
        // The main chip authenticates and takes enciphered sectors; the core is reached through it.
        add_salk_chips(memory, {0x27, 0x2B, 0x69}, 0x27);
        memory.salk_chips[0x69].tunnelled = true;
    } else if (model == "toven3") {
        // 0x52 authenticates through its application; 0x5B takes enciphered sectors.
        memory.encrypting_chips = {0x5B};
        memory.script.start_polls = 1;
        memory.script.validate_delay = std::chrono::milliseconds{0};
    } else if (model == "morvane2") {
        // Its application chips open the raw link with the extended framing.
        memory.raw = raw_bootloader_script{.extended = true, .chip_id = 0x83};
        memory.script.start_polls = 1;
        memory.script.validate_delay = std::chrono::milliseconds{0};
    } else if (model == "norrel") {
        add_salk_chips(memory, {0x5C}, 0x5C);
    } else if (model == "brelo4-2") {
        add_salk_chips(memory, {0x3F}, 0x3F);
    }
    return memory;
}

} // namespace

std::shared_ptr<bootloader_device> model_bootloader(std::string_view model, const key_file_values& keys)
{
    const model_firmware* firmware = firmware_of(model);
    if (!firmware)
        return nullptr;
    auto memory = model_memory(model);
    memory.keys = keys.device_keys(firmware->product);
    for (const auto& image : firmware->images)
        memory.flashed_versions[image.chip] = component_version_number(image.version);
    return std::make_shared<bootloader_device>(std::move(memory));
}

std::vector<std::uint8_t> keyed_products()
{
    std::vector<std::uint8_t> products;
    for (const auto& firmware : simulated_firmware())
        products.push_back(firmware.product);
    return products;
}

} // namespace zar::devsim
