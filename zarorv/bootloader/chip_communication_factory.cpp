/*
 * Turns a flash phase into the object that programs its chip. The chip's entry is looked up by id
 * in the device's list, and the phase's programming type then selects the class. The caller owns
 * the result, but that object keeps a plain pointer to the device, which must outlive it.
 */
#include "zarorv/bootloader/chip_communication_factory.hpp"

#include "zarorv/bootloader/application.hpp"
#include "zarorv/bootloader/command_communication.hpp"
#include "zarorv/bootloader/raw_application_communication.hpp"
#include "zarorv/bootloader/raw_communication.hpp"
#include "zarorv/bootloader/salk_communication.hpp"
#include "zarorv/bootloader/salk_tunnel_communication.hpp"
#include "zarorv/firmware/debug_print.hpp"

#include <algorithm>
#include <string>

namespace zarorv::Bootloader {

bool findChipInfo(Device& device, uint8_t chip, ChipInfo& out)
{
    const auto& chips = device.getChipInfo();
    // The first match wins if an id appears twice in the list.
    const auto found =
        std::find_if(chips.begin(), chips.end(), [&](const ChipInfo& entry) { return entry.id == chip; });
    // The output stays untouched on this path, so it must not be used after false.
    if (found == chips.end())
        return false;
    out = *found;
    return true;
}

std::unique_ptr<ChipCommunication> makeChipCommunication(Device& device, const FlashPhase& phase, const ChipInfo& chip)
{
    // Which options count depends on the type: salk and application take both, rawApplication
    // takes only the first, and raw, salkTunnel and command ignore them.
    switch (phase.programmingType) {
    case ProgrammingType::raw:
        return std::make_unique<RawCommunication>(&device, chip);
    case ProgrammingType::salk:
        return std::make_unique<SALKCommunication>(&device, chip, phase.option1, phase.option2);
    case ProgrammingType::salkTunnel:
        return std::make_unique<SALKTunnelCommunication>(&device, chip);
    case ProgrammingType::command:
        return std::make_unique<CommandCommunication>(&device, chip);
    case ProgrammingType::rawApplication:
        return std::make_unique<RawApplicationCommunication>(&device, chip, phase.option1);
    case ProgrammingType::application:
        return std::make_unique<Application>(&device, chip, phase.option1, phase.option2);
    // A type without a class gives a null pointer rather than an exception, so callers have to
    // test the result before using it.
    default:
        debugPrint("No chip communication for programming type " + std::to_string(phase.programmingType) +
                   " of chip id: " + std::to_string(chip.id));
        return nullptr;
    }
}

} // namespace zarorv::Bootloader
