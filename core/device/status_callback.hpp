#pragma once

#include "zarorv/device/device.hpp"

#include <functional>
#include <optional>
#include <string>

namespace zar::core {

// Reports of opening and flashing: kind 2 a progress line (progress 0.0 to 1.0, or none when not
// known), kind 3 a failure line. It runs on the thread that called the operation.
using status_callback =
    std::function<void(zarorv::Device::OpenStatusType kind, const std::string& text, std::optional<double> progress)>;

} // namespace zar::core
