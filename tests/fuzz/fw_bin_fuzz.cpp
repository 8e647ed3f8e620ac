// FW.bin containers, read from a file as the firmware page does.

#include "tests/fuzz/fuzz_file.hpp"
#include "zarorv/firmware/fw_bin.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zarorv::Bootloader::FWBin container;
    if (!container.parse(zar::fuzz::writeInputFile(data, size).string()))
        return 0;
    container.version();
    std::vector<uint8_t> image;
    // The last name stands for a lookup that should find nothing. The image vector is shared by
    // the lookups, so getFile may also be handed one that is already filled.
    for (const char* name : {"chip_ief", "toven2_core", "TeskA2B_SW_bin", "absent"}) {
        container.getFile(name, image);
        container.getVersion(name);
    }
    return 0;
}
