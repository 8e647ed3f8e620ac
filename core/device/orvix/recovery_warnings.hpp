#pragma once

#include "zarorv/device/device.hpp"

#include <memory>
#include <mutex>
#include <vector>

namespace zar::core {

// The devices last found without recovery firmware, held weakly. Every search looks for it again,
// and a device kept between searches is warned about once, not at each of them; one found with
// firmware is warned about again if it goes. A device that is gone is forgotten.
class recovery_warnings {
public:
    // True the first time `device` is found without firmware since it was last found with some.
    bool first_without(const zarorv::Device& device);
    void found_with(const zarorv::Device& device);

private:
    std::mutex mutex_;
    std::vector<std::weak_ptr<const zarorv::Device>> warned_;
};

} // namespace zar::core
