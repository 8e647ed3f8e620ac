/*
 * Maps a settings code to the simulator's default block and to a matching serial.
 */
#include "tests/app/support/toven3_family_blocks.hpp"

#include "core/settings/settings_code.hpp"
#include "devsim/models/toven3_defaults.hpp"

namespace zar::test_support {

namespace codes = core::settings_codes;

std::vector<std::uint8_t> toven3_family_block(int code)
{
    // Both switches have to list the same codes, or a model would get its own block with the TOVEN
    // 3's serial, or the reverse. The default branch serves the TOVEN 3 as well as any unlisted
    // code.
    switch (code) {
    case codes::salk2:
        return devsim::salk2_default_settings();
    case codes::orvix_tramel:
        return devsim::tramel_default_settings();
    case codes::toven3_flexray:
        return devsim::toven3_flexray_default_settings();
    case codes::toven3_t1s_lin:
        return devsim::toven3_t1s_lin_default_settings();
    default:
        return devsim::toven3_default_settings();
    }
}

const char* toven3_family_serial(int code)
{
    switch (code) {
    case codes::salk2:
        return "J70001";
    case codes::orvix_tramel:
        return "W90001";
    case codes::toven3_flexray:
        return "X90001";
    case codes::toven3_t1s_lin:
        return "X50001";
    default:
        return "X70001";
    }
}

} // namespace zar::test_support
