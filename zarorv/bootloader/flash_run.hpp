#pragma once

#include "zarorv/bootloader/chip_communication_factory.hpp"
#include "zarorv/bootloader/run_progress.hpp"
#include "zarorv/device/device.hpp"
#include "zarorv/firmware/fw_repo.hpp"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace zarorv::Bootloader {

// Brings the device's chips to the repository's firmware through the model's pipeline, on the
// caller's thread. `inBootloader` sends no EnterBootloader (the device sits in its bootloader);
// `force` flashes every chip with an image whatever it runs. False, with nothing reported, for a
// model without a pipeline; false at the first failing phase, later phases not run.
bool flashChips(Device& device, const FWRepo& repo, Device::OpenHandler handler, bool inBootloader, bool force);

// One run of `flashChips`, with the chip communications made through `make`.
class FlashRun {
public:
    FlashRun(Device& device, const FWRepo& repo, Device::OpenHandler handler, bool inBootloader, bool force,
             ChipCommunicationFactory make = makeChipCommunication);

    bool run();

private:
    // What a Flash phase will do, decided before the run sends anything.
    enum class Plan { Flash, NoImageVersion, Current };
    struct FlashStep {
        const FlashPhase* phase;
        ChipInfo chip;
        Plan plan;
        std::string place; // "(2 of 4)"
    };

    // Decides every Flash phase, and checks that every chip to flash can be programmed and every
    // image the run will send is sound.
    bool prepare(const BootloaderPipeline& pipeline);
    bool runPhase(const BootloaderPhase& phase);
    bool flash(const FlashStep& step);
    // A Finalize (`finalize` true) or EnterApplication phase of a chip flashed in this run.
    bool complete(uint8_t chip, bool finalize);
    void enterBootloader();
    bool reconnect();
    const FlashStep* stepOf(const BootloaderPhase& phase) const;
    const FlashStep* firstStepOf(uint8_t chip) const;

    Device& device;
    const FWRepo& repo;
    RunProgress progress;
    const bool inBootloader;
    const bool force;
    const ChipCommunicationFactory make;
    std::vector<FlashStep> steps;
    std::unordered_set<uint8_t> flashed;
    // Whether the plan flashes a chip; without one the device is sent nothing.
    bool flashesAny = false;
};

} // namespace zarorv::Bootloader
