/*
 * Maps a settings code to the simulator's factory block and decodes that block with the serializer
 * made for the same code. The tree is built on the block function, so both accept the same codes
 * and fail alike on others.
 */
#include "tests/app/support/adapter_trees.hpp"

#include "core/diagnostics/event_manager.hpp"
#include "core/settings/serializer_factory.hpp"
#include "core/settings/settings_code.hpp"
#include "devsim/models/brelo4_defaults.hpp"
#include "devsim/models/marlo_defaults.hpp"
#include "devsim/models/wbms_defaults.hpp"

#include <stdexcept>

namespace zar::test_support {

std::vector<std::uint8_t> adapter_factory_block(int code)
{
    namespace codes = zar::core::settings_codes;
    switch (code) {
    case codes::brelo4_1:
    // The codes brelo4_1 and brelo4_2 share one block.
    case codes::brelo4_2:
        return zar::devsim::brelo4_2_default_settings();
    case codes::brelo4_4:
        return zar::devsim::brelo4_4_default_settings();
    case codes::brelo4_2el:
        return zar::devsim::brelo4_2el_default_settings();
    case codes::brelo4_industrial:
        return zar::devsim::brelo4_industrial_default_settings();
    case codes::marlo:
        return zar::devsim::marlo_default_settings();
    case codes::teskwbms:
        return zar::devsim::wbms_default_settings();
    default:
        // Throwing makes a test with an unsupported code fail here instead of decoding an empty
        // block.
        throw std::invalid_argument("no simulated adapter for settings code " + std::to_string(code));
    }
}

zar::core::value adapter_factory_tree(int code)
{
    // Declared before the serializer is created, so it outlives the serializer that is given its
    // address.
    zar::core::event_manager events;
    const auto block = adapter_factory_block(code);
    return zar::core::create_settings_serializer(code, &events)
        ->get(block.data(), static_cast<std::uint32_t>(block.size()));
}

} // namespace zar::test_support
