#pragma once

#include "tests/zarorv/messages/report_recorder.hpp"
#include "zarorv/device/device.hpp"
#include "zarorv/device/device_settings.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace zarorv::test {

// A device that records what its parts report; it has no link.
class SettingsTestDevice : public Device {
public:
    SettingsTestDevice() : Device(orvdevice_t{}) { report = recorder.function(); }

    uint8_t getProductId() const override { return 0; }
    std::string getProductName() const override { return "Settings Test"; }

    ReportRecorder recorder;
};

// Both blocks as after a read of `block`.
inline void loadBlock(IDeviceSettings& settings, std::vector<uint8_t> block)
{
    settings.deviceBlock = block;
    settings.workingBlock = std::move(block);
    settings.loaded = true;
}

inline size_t offsetIn(const std::vector<uint8_t>& block, const uint8_t* p)
{
    return static_cast<size_t>(p - block.data());
}

inline const ReportRecorder::Entry warning{APIEvent::Type::SettingNotAvailable, APIEvent::Severity::Warning};

inline ReportRecorder::Entry error(APIEvent::Type type)
{
    return {type, APIEvent::Severity::Error};
}

} // namespace zarorv::test
