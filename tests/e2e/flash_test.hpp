#pragma once

#include "tests/support/bootloader/flash_rig.hpp"
#include "tests/support/clock/leaping_clock.hpp"
#include "zarorv/bootloader/bootloader_clock.hpp"
#include "zarorv/device/reconnect_clock.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zar::test_support {

struct status_line {
    zarorv::Device::OpenStatusType type;
    std::string text;
    std::optional<double> fraction;
};

// Flashes a rig's device over the in-process link with every pause and search leaping ahead, so
// only the exchanges with the simulated device take time. The test makes the rig.
class flash_test : public testing::Test {
protected:
    void SetUp() override
    {
        zarorv::Bootloader::setBootloaderClock(clock);
        zarorv::setReconnectClock(clock);
    }
    void TearDown() override
    {
        if (rig)
            rig->device->close();
        zarorv::Bootloader::setBootloaderClock(nullptr);
        zarorv::setReconnectClock(nullptr);
    }

    // A handler that keeps every status line and answers each with `answer`.
    zarorv::Device::OpenHandler recorder(zarorv::Device::OpenDirective answer = zarorv::Device::OpenDirective::Proceed)
    {
        return [this, answer](zarorv::Device::OpenStatusType type, const std::string& text,
                              std::optional<double> fraction) {
            lines.push_back({type, text, fraction});
            return answer;
        };
    }

    // Opens the device without the extension's flags; a busy machine can miss the open's short
    // request time-outs, so it tries again.
    bool open_device();
    // Whether the device's present link carried `command` with the one argument byte `argument`.
    bool sent(std::uint8_t command, std::uint8_t argument) const;
    // After a whole run: the device went into its bootloader and back into its application once
    // each, was found again after both, its connection checked; it reports the new version of every
    // chip, reads run and the heartbeat answers.
    void expect_back_with_new_versions() const;

    std::shared_ptr<leaping_clock> clock = std::make_shared<leaping_clock>();
    std::unique_ptr<flash_rig> rig;
    std::vector<status_line> lines;
};

} // namespace zar::test_support
