#pragma once

#include "zarorv/events/report_function.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zarorv {

class Device;
class Message;

// A device's raw settings block: the byte image of its model's settings structure, exactly as
// the device sends and accepts it, with the operations that read, write and restore it.
class IDeviceSettings {
public:
    IDeviceSettings(Device& device, size_t structSize);
    virtual ~IDeviceSettings() = default;
    IDeviceSettings(const IDeviceSettings&) = delete;
    IDeviceSettings& operator=(const IDeviceSettings&) = delete;

    // Reads the block from the device into both copies; a failure leaves them as they were.
    virtual bool refresh();
    // Writes workingBlock into the device and saves it there unless `temporary`.
    virtual bool apply(bool temporary);
    // Makes the device restore its defaults and writes them back, saved unless `temporary`.
    bool applyDefaults(bool temporary);

    // Empty for a block of odd length.
    static std::optional<uint16_t> blockChecksum(const std::vector<uint8_t>& block);

    bool unavailable = false; // the model has no settings
    bool readOnly = false;
    size_t structSize = 0;
    bool loaded = false; // set by the first successful refresh, never cleared
    // What the application edits and apply writes; the same length as deviceBlock.
    std::vector<uint8_t> workingBlock;
    // The block as last read from the device.
    std::vector<uint8_t> deviceBlock;

protected:
    // Settings of a model that has none: nothing but the device's report function is kept.
    explicit IDeviceSettings(ReportFunction report);

    Device* device = nullptr;
    ReportFunction report;

private:
    std::shared_ptr<Message> exchange(uint8_t command, std::vector<uint8_t> payload);
    // Writes workingBlock with 0xA4; false when it has no checksum or the device did not take it.
    bool writeBlock(std::shared_ptr<Message>& reply);
    // After a command the device did not take: the blocks are read again, dropping edits the
    // device did not accept; 0x2018 when the device still answers. Always false.
    bool refused();
    // Reads the settings again and judges the last reply of a write.
    bool concluded(const std::shared_ptr<Message>& lastReply);
    // Reports the error; always false.
    bool fail(APIEvent::Type type);
};

// The settings of a model that has none: every operation is refused.
class NullSettings : public IDeviceSettings {
public:
    explicit NullSettings(Device& device);
};

} // namespace zarorv
