#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"
#include "zarorv/models/serial_rule.hpp"

#include <memory>
#include <span>

namespace zarorv {

// A model class: the serials it takes and the factory that makes and composes its device.
struct ModelEntry {
    SerialRule rule;
    std::shared_ptr<Device> (*make)(const FoundDevice& record);
};

std::span<const ModelEntry> modelCatalogue();

// A new device of the model whose rule takes the record's serial; empty when no rule does.
// Throws what the model's composition throws, leaving no device behind.
std::shared_ptr<Device> makeModelDevice(const FoundDevice& record);

} // namespace zarorv
