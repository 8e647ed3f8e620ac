#pragma once

#include "zarorv/device/bootloader_phases.hpp"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace zarorv {

enum class BootloaderSetting : uint32_t {
    // A bool: every Flash phase flashes its chip even when the device already runs the image's version.
    ForceFlash = 0,
};

// How a model's firmware is brought up to date: its phases in running order and the run's settings.
// Copies share their phases.
struct BootloaderPipeline {
    using SettingValue = std::variant<uint32_t, bool>;

    // Appends a new phase made from `args`; returns the pipeline so that calls chain.
    template <class Phase, class... Args>
    BootloaderPipeline& add(Args&&... args)
    {
        phases.push_back(std::make_shared<Phase>(std::forward<Args>(args)...));
        return *this;
    }

    std::vector<std::shared_ptr<BootloaderPhase>> phases;
    std::unordered_map<BootloaderSetting, SettingValue> settings;
};

} // namespace zarorv
