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
namespace {

constexpr uint32_t rawType = 0;
constexpr uint32_t salkType = 1;
constexpr uint32_t salkTunnelType = 2;
constexpr uint32_t commandType = 3;
constexpr uint32_t rawApplicationType = 4;
constexpr uint32_t applicationType = 5;

} // namespace

bool findChipInfo(Device& device, uint8_t chip, ChipInfo& out)
{
    const auto& chips = device.getChipInfo();
    const auto found =
        std::find_if(chips.begin(), chips.end(), [&](const ChipInfo& entry) { return entry.id == chip; });
    if (found == chips.end())
        return false;
    out = *found;
    return true;
}

std::unique_ptr<ChipCommunication> makeChipCommunication(Device& device, const FlashPhase& phase, const ChipInfo& chip)
{
    switch (phase.programmingType) {
    case rawType:
        return std::make_unique<RawCommunication>(&device, chip);
    case salkType:
        return std::make_unique<SALKCommunication>(&device, chip, phase.option1, phase.option2);
    case salkTunnelType:
        return std::make_unique<SALKTunnelCommunication>(&device, chip);
    case commandType:
        return std::make_unique<CommandCommunication>(&device, chip);
    case rawApplicationType:
        return std::make_unique<RawApplicationCommunication>(&device, chip, phase.option1);
    case applicationType:
        return std::make_unique<Application>(&device, chip, phase.option1, phase.option2);
    default:
        debugPrint("No chip communication for programming type " + std::to_string(phase.programmingType) +
                   " of chip id: " + std::to_string(chip.id));
        return nullptr;
    }
}

} // namespace zarorv::Bootloader
