#pragma once

#include "zarorv/device/bootloader_pipeline.hpp"
#include "zarorv/device/chip_info.hpp"
#include "zarorv/models/model_chips.hpp"
#include "zarorv/models/model_pipelines.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zarorv {

// How a model frames what it sends: checksums and padding.
enum class PacketizerStyle {
    Defaults,            // checksum on, padded to an even length
    AlignUnlessEthernet, // raw Ethernet frames are not padded
    Unchecked,           // no checksum, no padding
};

// The constant answers of one model class (applied by WithModelTraits).
struct ModelTraits {
    // Empty for a model without a script in that place.
    std::optional<uint64_t> scriptStartFlash = std::nullopt;
    std::optional<uint64_t> scriptStartSD = std::nullopt;
    bool scriptErase = false;
    bool liveData = false;
    size_t diskCount = 0;
    // True: the model always has component versions; false: it has them once the device reported some.
    bool componentVersions = false;
    bool externalPower = true;
    bool macAddresses = true;
    PacketizerStyle packetizer = PacketizerStyle::Defaults;
    bool canFd = false;
    bool ethPhy = false;
    uint16_t timestampResolution = 25;
    // The flashable chips and the bootloader pipeline. A model whose answer depends on the device
    // overrides them instead.
    const std::vector<ChipInfo>& (*chips)() = ModelChips::none;
    BootloaderPipeline (*pipeline)() = ModelPipelines::none;
};

} // namespace zarorv
