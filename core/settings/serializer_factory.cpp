/*
 * Turns the integer code of a settings layout into a serializer for that layout's struct. Each
 * branch of one switch names a struct type, and make_settings_serializer wraps it in a
 * settings_serializer that is handed out through the isettings_serializer interface. Callers can
 * therefore work with raw blocks and value trees without knowing the struct. Nothing is kept
 * between calls, so two calls with the same code give two separate serializers.
 */
#include "core/settings/serializer_factory.hpp"

#include "core/settings/layouts/brelo4_2_settings.hpp"
#include "core/settings/layouts/brelo4_4_settings.hpp"
#include "core/settings/layouts/brelo4_industrial_settings.hpp"
#include "core/settings/layouts/marlo_settings.hpp"
#include "core/settings/layouts/orvix_tramel_settings.hpp"
#include "core/settings/layouts/salk2_settings.hpp"
#include "core/settings/layouts/sfp_profile_settings.hpp"
#include "core/settings/layouts/teska2b_settings.hpp"
#include "core/settings/layouts/teskhadrel_settings.hpp"
#include "core/settings/layouts/teskkelder2_settings.hpp"
#include "core/settings/layouts/teskkelder3_settings.hpp"
#include "core/settings/layouts/tesklusk2_settings.hpp"
#include "core/settings/layouts/tesklusk3_settings.hpp"
#include "core/settings/layouts/teskluskt1s_settings.hpp"
#include "core/settings/layouts/teskmorvane2_settings.hpp"
#include "core/settings/layouts/teskmorvane_settings.hpp"
#include "core/settings/layouts/tesknorrel_settings.hpp"
#include "core/settings/layouts/tesksennet2_settings.hpp"
#include "core/settings/layouts/tesksennet_settings.hpp"
#include "core/settings/layouts/teskulver2_settings.hpp"
#include "core/settings/layouts/teskwbms_settings.hpp"
#include "core/settings/layouts/toven2_settings.hpp"
#include "core/settings/layouts/toven3_flexray_settings.hpp"
#include "core/settings/layouts/toven3_settings.hpp"
#include "core/settings/layouts/toven3_t1s_lin_settings.hpp"

#include <stdexcept>

namespace zar::core {

// The caller owns the returned object, but the serializer only stores the `events` pointer, so the
// event manager has to outlive it.
std::unique_ptr<isettings_serializer> create_settings_serializer(settings_code code, event_manager* events)
{
    // Checked before the code is looked at, so a null manager throws even for a code that would
    // give an empty pointer, such as 8.
    if (events == nullptr)
        throw std::invalid_argument("create_settings_serializer: no event manager");
    using namespace settings_codes;
    // settings_code is a plain std::int32_t, not an enum, so the compiler does not report a code
    // that lacks a case: it ends in the default branch. The order of the cases has no effect.
    switch (code) {
    case toven2:
        // The template argument alone fixes the block size and the field offsets. A code paired
        // with the wrong struct still compiles, but its fields would be read and written at the
        // wrong places.
        return make_settings_serializer<toven2_settings>(events);
    case toven3:
        return make_settings_serializer<toven3_settings>(events);
    case salk2:
        return make_settings_serializer<salk2_settings>(events);
    case orvix_tramel:
        return make_settings_serializer<orvix_tramel_settings>(events);
    case toven3_flexray:
        return make_settings_serializer<toven3_flexray_settings>(events);
    case toven3_t1s_lin:
        return make_settings_serializer<toven3_t1s_lin_settings>(events);
    case teska2b:
        return make_settings_serializer<teska2b_settings>(events);
    case teskkelder2:
        return make_settings_serializer<teskkelder2_settings>(events);
    case teskkelder3:
        return make_settings_serializer<teskkelder3_settings>(events);
    case teskmorvane:
        return make_settings_serializer<teskmorvane_settings>(events);
    case teskmorvane2:
        return make_settings_serializer<teskmorvane2_settings>(events);
    case tesksennet:
        return make_settings_serializer<tesksennet_settings>(events);
    case tesksennet2:
        return make_settings_serializer<tesksennet2_settings>(events);
    // Codes 15 and 16 use one struct, so a change to it affects both.
    case brelo4_1:
    case brelo4_2:
        return make_settings_serializer<brelo4_2_settings>(events);
    // Code 18 goes with 17 here, not with 16, although its name resembles the latter.
    case brelo4_4:
    case brelo4_2el:
        return make_settings_serializer<brelo4_4_settings>(events);
    case brelo4_industrial:
        return make_settings_serializer<brelo4_industrial_settings>(events);
    case marlo:
        return make_settings_serializer<marlo_settings>(events);
    case teskwbms:
        return make_settings_serializer<teskwbms_settings>(events);
    case tesklusk2:
        return make_settings_serializer<tesklusk2_settings>(events);
    case tesklusk3:
        return make_settings_serializer<tesklusk3_settings>(events);
    case teskluskt1s:
        return make_settings_serializer<teskluskt1s_settings>(events);
    case teskulver2:
        return make_settings_serializer<teskulver2_settings>(events);
    // The NorrelXL has more switch ports in use, in the same block.
    case tesknorrel:
    case tesknorrel_xl:
        return make_settings_serializer<tesknorrel_settings>(events);
    case teskhadrel:
        return make_settings_serializer<teskhadrel_settings>(events);
    // The SFP settings component picks the profile by the module's settings kind, not by this code.
    case sfp_km_a:
    case sfp_km_b:
    case sfp_km_c:
    case sfp_km_d:
    case sfp_km_e:
        return make_settings_serializer<sfp_t1s_profile_settings>(events);
    // Code 8 and every code out of range, negative ones included.
    default:
        // A normal result that is not logged, so callers have to test the pointer before using it.
        return nullptr;
    }
}

} // namespace zar::core
