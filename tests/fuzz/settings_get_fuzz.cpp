// A TOVEN 2's settings read from a block of any length and any bytes.

#include "core/diagnostics/event_manager.hpp"
#include "core/settings/serializer_factory.hpp"
#include "core/value/value.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static zar::core::event_manager events;
    static const auto serializer = zar::core::create_settings_serializer(zar::core::settings_codes::toven2, &events);
    // A copy of exactly the input's length, so a read past it is caught.
    const std::vector<std::uint8_t> block(data, data + size);
    serializer->get(block.data(), static_cast<std::uint32_t>(block.size()));
    return 0;
}
