// Firmware package files, loaded as the firmware manager loads them.

#include "core/firmware/fw_extract.hpp"
#include "tests/fuzz/fuzz_file.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto path = zar::fuzz::writeInputFile(data, size);
    // The header is read on its own before the load, so a file that load refuses can still reach
    // the header code. Its version is taken only when the header could be read.
    std::uint8_t header[zar::core::package_header_size];
    if (zar::core::read_package_header(path, header))
        zar::core::package_header_version(header);
    zar::core::fw_extract package;
    if (!package.load(path))
        return 0;
    package.valid();
    std::vector<std::uint8_t> image;
    zar::core::fw_version version;
    for (const char* name : {"toven2_core", "chip_ief", "absent"}) {
        package.get_file(name, image);
        package.get_version(name, version);
    }
    return 0;
}
