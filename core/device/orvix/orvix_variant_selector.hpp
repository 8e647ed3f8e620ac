#pragma once

#include "core/device/components/software_variant_selector.hpp"
#include "zarorv/device/device.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace zar::core {

// The firmware variant of a Tesk-Morvane 2 (its network layout) or a Tesk-wBMS (its radio's
// firmware version), kept in the library's device object, whose chip list follows it. Other
// models have nothing to select.
//
// The library detects the variant the device runs only while none is set (2 on a Morvane 2, 0 on a
// wBMS), so a variant chosen with select() outlasts every later reading of the component versions.
class orvix_variant_selector : public software_variant_selector {
public:
    explicit orvix_variant_selector(const std::shared_ptr<zarorv::Device>& library_device);

    const std::map<std::string, std::uint32_t>& variants() override;
    // Stores `value` unchecked; nothing on other models.
    void select(std::uint32_t value) override;
    // The variant the device runs, read afresh; it becomes the selection while none is set. A
    // device that does not answer is judged by the records of an earlier answer.
    std::uint32_t current() override;

private:
    std::shared_ptr<zarorv::Device> library_device;
};

} // namespace zar::core
