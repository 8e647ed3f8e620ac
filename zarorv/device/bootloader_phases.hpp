#pragma once

#include <cstdint>

namespace zarorv {

// One step of a bootloader pipeline. Phases are plain records; the flashing run gives them effect.
class BootloaderPhase {
public:
    enum class Type : uint32_t {
        Flash = 0,
        Finalize = 1,
        Reconnect = 2,
        EnterBootloader = 3,
        Wait = 4,
        EnterApplication = 5,
    };

    virtual Type getType() const = 0;
    virtual ~BootloaderPhase() = default;
};

// The bootloader conversations a flash phase's `programmingType` selects.
namespace ProgrammingType {
inline constexpr uint32_t raw = 0;
inline constexpr uint32_t salk = 1;
inline constexpr uint32_t salkTunnel = 2;
inline constexpr uint32_t command = 3;
inline constexpr uint32_t rawApplication = 4;
inline constexpr uint32_t application = 5;
} // namespace ProgrammingType

// Flashes one chip through the bootloader conversation that `programmingType` (0 to 5) selects; the
// options mean what that conversation makes of them.
class FlashPhase : public BootloaderPhase {
public:
    FlashPhase(uint8_t chip, uint32_t programmingType, bool option1 = true, bool option2 = true, bool option3 = true)
        : chip(chip), programmingType(programmingType), option1(option1), option2(option2), option3(option3)
    {}
    Type getType() const override { return Type::Flash; }

    uint8_t chip;
    uint32_t programmingType;
    bool option1;
    bool option2;
    bool option3;
};

// Completes a chip flashed earlier in the same run.
class FinalizePhase : public BootloaderPhase {
public:
    FinalizePhase(uint8_t chip, uint32_t programmingType) : chip(chip), programmingType(programmingType) {}
    Type getType() const override { return Type::Finalize; }

    uint8_t chip;
    uint32_t programmingType;
};

// Finds the device again after it restarted.
class ReconnectPhase : public BootloaderPhase {
public:
    Type getType() const override { return Type::Reconnect; }
};

// Sends the device into its bootloader.
class EnterBootloaderPhase : public BootloaderPhase {
public:
    Type getType() const override { return Type::EnterBootloader; }
};

class WaitPhase : public BootloaderPhase {
public:
    explicit WaitPhase(uint64_t milliseconds) : milliseconds(milliseconds) {}
    Type getType() const override { return Type::Wait; }

    uint64_t milliseconds;
};

// Starts the application of a chip flashed earlier in the same run.
class EnterApplicationPhase : public BootloaderPhase {
public:
    explicit EnterApplicationPhase(uint8_t chip) : chip(chip) {}
    Type getType() const override { return Type::EnterApplication; }

    uint8_t chip;
};

} // namespace zarorv
