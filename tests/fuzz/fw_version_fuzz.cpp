// Version texts: the firmware manager's versions and the library's release versions.

#include "core/firmware/fw_version.hpp"
#include "core/firmware/version_text.hpp"
#include "zarorv/firmware/release_version.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    zar::core::fw_version version;
    if (version.parse(text)) {
        // A version read back from its own text is the same version.
        zar::core::fw_version again;
        if (!again.parse(version.to_string()) || !(again == version))
            std::abort();
    }
    zar::core::split(text, '.');
    zar::core::parse_int(text);
    std::uint8_t release[4] = {};
    zarorv::Bootloader::parseVersion(release, text);
    return 0;
}
