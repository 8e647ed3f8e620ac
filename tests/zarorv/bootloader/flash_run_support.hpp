#pragma once

#include "tests/support/bootloader/image_repo.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/firmware/ief_writer.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/zarorv/bootloader/bootloader_test_values.hpp"
#include "tests/zarorv/device/device_test_support.hpp"
#include "zarorv/bootloader/chip_communication_factory.hpp"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zarorv::Bootloader::test {

// What the fake chip communications were asked, in order ("open 0x52"), and how they answer.
struct ChipScript {
    std::vector<std::string> calls;
    // Calls that answer false.
    std::set<std::string> failing;
    // A call that throws.
    std::optional<std::string> throwing;
    bool canFinalize = true;
    // Flashing pauses the device's reads and closing resumes them, as the conversations over the
    // raw link do.
    bool pausesReads = false;
};

inline std::string chipText(uint8_t chip)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", chip);
    return text;
}

// A chip communication that only records; its flash reports a little progress.
class FakeChip : public ChipCommunication {
public:
    FakeChip(Device& device, const ChipInfo& chip, ChipScript& script)
        : ChipCommunication(&device), id(chip.id), script(script)
    {}

    bool enterApplication() override { return call("enterApplication"); }
    bool canFinalize() override
    {
        call("canFinalize");
        return script.canFinalize;
    }
    bool finalize() override { return call("finalize"); }
    bool flash(const FWRepo&, const Device::OpenHandler& handler) override
    {
        if (script.pausesReads)
            device->com->pauseReads();
        handler(Device::OpenStatusType::Progress, "Writing", 0.5);
        handler(Device::OpenStatusType::Progress, "Writing", std::nullopt);
        handler(Device::OpenStatusType::Progress, "Writing", 0.25);
        handler(Device::OpenStatusType::Progress, "Verifying", 2.0);
        return call("flash");
    }
    bool open() override { return call("open"); }
    bool close() override
    {
        if (script.pausesReads)
            device->com->resumeReads();
        return call("close");
    }
    bool isOpen() override { return true; }

private:
    bool call(const std::string& what)
    {
        const auto line = what + " " + chipText(id);
        script.calls.push_back(line);
        if (script.throwing == line)
            throw std::runtime_error(line);
        return !script.failing.contains(line);
    }

    uint8_t id;
    ChipScript& script;
};

inline ChipCommunicationFactory fakeChips(ChipScript& script)
{
    return [&script](Device& device, const FlashPhase&, const ChipInfo& chip) {
        return std::make_unique<FakeChip>(device, chip, script);
    };
}

inline ChipInfo chipEntry(uint8_t id, const char* name, const char* image)
{
    ChipInfo chip;
    chip.id = id;
    chip.checkVersion = true;
    chip.name = name;
    chip.imageName = image;
    return chip;
}

// A device of a flashable model linked to the sample simulated device, which follows the update
// state and reports chip 0x52 at version 1.0. Its chips are flashed without challenge or cipher.
// Reconnecting is recorded, not done.
class PipelineDevice : public zar::test_support::test_device {
public:
    explicit PipelineDevice(zar::devsim::device_profile profile)
        : test_device(std::move(profile), zarorv::test::noBeats)
    {
        product_id = product;
        chips = {chipEntry(0x52, "ZCHIP", "zchip.ief"), chipEntry(0x5B, "SCHIP", "schip.ief")};
        pipeline.add<EnterBootloaderPhase>()
            .add<FlashPhase>(0x52, 5, false, false)
            .add<FlashPhase>(0x5B, 5, false, false)
            .add<FinalizePhase>(0x52, 5)
            .add<FinalizePhase>(0x5B, 5)
            .add<EnterApplicationPhase>(0x52)
            .add<ReconnectPhase>();
    }

    static zar::devsim::device_profile profile()
    {
        auto sample = zar::test_support::sample_profile();
        sample.components = {{true, 0, 0, 0x52, 0x0100, 0}};
        return sample;
    }

    BootloaderPipeline getBootloader() override { return pipeline; }
    bool supportsComponentVersions() const override { return true; }
    bool reconnect(std::chrono::milliseconds timeout, std::chrono::milliseconds) override
    {
        reconnects.push_back(timeout);
        return comesBack;
    }

    BootloaderPipeline pipeline;
    std::vector<std::chrono::milliseconds> reconnects;
    bool comesBack = true;
};

// A repository holding a sound image at version 1.0 for each named chip of the pipeline device.
inline zar::test_support::image_repo imagesFor(const std::vector<uint8_t>& chips)
{
    zar::test_support::image_repo repo;
    for (const auto chip : chips) {
        repo.images[chip == 0x52 ? "zchip.ief" : "schip.ief"] = zar::test_support::build_ief(
            {.product = product, .chip = chip, .sectors = {{0, {1, 2, 3, 4, 5, 6, 7, 8}}}});
    }
    return repo;
}

// What a status handler was told, in order.
struct StatusLines {
    Device::OpenHandler handler()
    {
        return [this](Device::OpenStatusType type, const std::string& text, std::optional<double> fraction) {
            types.push_back(type);
            lines.emplace_back(text, fraction);
            return Device::OpenDirective::Proceed;
        };
    }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> found;
        for (const auto& line : lines)
            found.push_back(line.first);
        return found;
    }

    std::vector<Device::OpenStatusType> types;
    std::vector<std::pair<std::string, std::optional<double>>> lines;
};

} // namespace zarorv::Bootloader::test
