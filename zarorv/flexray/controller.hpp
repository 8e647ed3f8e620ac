#pragma once

#include "zarorv/flexray/configuration.hpp"
#include "zarorv/flexray/eray_register.hpp"
#include "zarorv/flexray/message_buffer.hpp"
#include "zarorv/network/network.hpp"
#include "zarorv/util/clock.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace zarorv {

class Device;
class FlexRayMessage;

namespace FlexRay {

class TimeLeft;

// One E-Ray communication controller of a device, reached through FlexRay control requests
// (command 0xF3) and their replies on FLEXRAY_CONTROL. Nothing here reports library events: every
// failure answers false. Time limits are measured on the clock given.
class Controller {
public:
    Controller(Device& device, uint8_t index, Network network, std::shared_ptr<Clock> clock = Clock::steady());

    // Whether a value was read, and the value. A limit of 20 ms or less sends nothing.
    std::pair<bool, uint32_t> readRegister(ERAYRegister reg, std::chrono::milliseconds limit) const;
    bool writeRegister(ERAYRegister reg, uint32_t value, bool waitNotBusy, std::chrono::milliseconds limit);
    // Only the bits of `mask` change; other bits are read first unless the mask covers them all.
    bool modifyRegister(ERAYRegister reg, uint32_t value, uint32_t mask, bool waitNotBusy,
                        std::chrono::milliseconds limit);
    bool sendPOCCommand(POCCommand command, bool wait, std::chrono::milliseconds limit);
    // Whether the last command was accepted, once the E-Ray is no longer busy.
    bool waitForPOCCommand(std::chrono::milliseconds limit);

    bool enterConfig(std::chrono::milliseconds limit);
    // Writes a pending configuration on the way, unless the E-Ray is already in the config state.
    bool makeReady(std::chrono::milliseconds limit);
    bool start(std::chrono::milliseconds limit);
    bool halt(std::chrono::milliseconds limit);
    // Carries the configuration and the transmit buffers into the E-Ray and leaves it in the config state.
    bool writeConfiguration(std::chrono::milliseconds limit);

    // Puts the frame into every transmit buffer of its slot, cycle and channels; whether any took it.
    bool transmit(const std::shared_ptr<FlexRayMessage>& frame);

    Device* const device;
    const uint8_t index;
    const Network network;
    bool startOnGoOnline = false;
    bool allowColdstart = false; // ALLOW_COLDSTART follows READY
    bool wakeup = false;         // WAKEUP precedes RUN
    // Whoever sets the configuration or the buffers sets this, so that makeReady writes them.
    bool configurationPending = false;
    Configuration configuration;
    std::vector<std::shared_ptr<MessageBuffer>> messageBuffers;

private:
    bool send(const std::vector<uint8_t>& request) const;
    std::optional<POCState> readState(std::chrono::milliseconds limit) const;
    // Reads `reg` with 50 ms at a time until the bits of `mask` read clear or the limit is used up.
    bool waitUntilClear(ERAYRegister reg, uint32_t mask, const TimeLeft& left) const;
    bool waitUntilNotBusy(std::chrono::milliseconds limit) const;
    bool unlock(const TimeLeft& left);
    bool writeBuffer(MessageBuffer& buffer, uint16_t number, uint16_t& dataPointer, const TimeLeft& left);

    mutable std::mutex readLock;
    const std::shared_ptr<Clock> clock;
};

} // namespace FlexRay
} // namespace zarorv
