#pragma once

#include "zarorv/flexray/configuration.hpp"
#include "zarorv/flexray/eray_register.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zarorv::FlexRay {

struct RegisterValue {
    ERAYRegister reg;
    uint32_t value;

    bool operator==(const RegisterValue&) const = default;
};

// The protocol, timing and message-handler registers for a configuration, in the order they are
// written: SUCC1, SUCC2, SUCC3, NEMC, PRTC1, PRTC2, MHDC, GTUC1 to GTUC11 and MRC. MRC counts the
// buffers written and the static ones among them.
std::vector<RegisterValue> configurationRegisters(const Configuration& configuration, size_t staticBuffers,
                                                  size_t buffers);

} // namespace zarorv::FlexRay
