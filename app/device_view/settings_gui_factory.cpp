/*
 * Maps a device's model code to the settings page built for it, in one switch that makes a new
 * page on each call. The caller owns the result and has to test it for null, since a model outside
 * the switch yields no page. The device pointer goes on to the page's constructor, and one page
 * class may serve several model codes. The firmware variant matters to a single model, so callers
 * with any other device can leave it at its default of 0.
 */
#include "app/device_view/device_view.hpp"
#include "app/editor/device_settings.hpp"
#include "app/models/brelo4_2_settings.hpp"
#include "app/models/brelo4_4_settings.hpp"
#include "app/models/brelo4_industrial_settings.hpp"
#include "app/models/marlo_settings.hpp"
#include "app/models/sfp_settings.hpp"
#include "app/models/teska2b_settings.hpp"
#include "app/models/teskhadrel_settings.hpp"
#include "app/models/teskkelder2_settings.hpp"
#include "app/models/teskkelder3_settings.hpp"
#include "app/models/tesklusk2_settings.hpp"
#include "app/models/tesklusk3_settings.hpp"
#include "app/models/teskluskt1s_settings.hpp"
#include "app/models/teskmorvane2_settings.hpp"
#include "app/models/teskmorvane_settings.hpp"
#include "app/models/tesknorrel_settings.hpp"
#include "app/models/tesksennet2_settings.hpp"
#include "app/models/tesksennet_settings.hpp"
#include "app/models/teskulver2_settings.hpp"
#include "app/models/teskwbms_settings.hpp"
#include "app/models/toven2_settings.hpp"
#include "app/models/toven3_settings.hpp"
#include "core/device/device.hpp"
#include "core/settings/settings_code.hpp"

namespace zar::zel {

// Every model without a row has no settings page yet.
std::unique_ptr<device_settings> device_view::make_settings_gui(core::device* device, std::uint32_t variant)
{
    // The model is read through the pointer straight away, so `device` must not be null; null as a
    // result speaks of the model, not of a missing device.
    switch (device->model()) {
    case core::settings_codes::toven2:
        return std::make_unique<toven2_settings>(device);
    // Stacked labels share one page class: a device reporting salk2 falls through to the same
    // toven3_settings as toven3 itself. The page therefore has to suit all five codes.
    case core::settings_codes::toven3:
    case core::settings_codes::salk2:
    case core::settings_codes::orvix_tramel:
    case core::settings_codes::toven3_flexray:
    case core::settings_codes::toven3_t1s_lin:
        return std::make_unique<toven3_settings>(device);
    case core::settings_codes::brelo4_1:
    case core::settings_codes::brelo4_2:
        return std::make_unique<brelo4_2_settings>(device);
    // The code's name does not decide the page: brelo4_2el gets brelo4_4_settings, while brelo4_1
    // and brelo4_2 above get brelo4_2_settings.
    case core::settings_codes::brelo4_4:
    case core::settings_codes::brelo4_2el:
        return std::make_unique<brelo4_4_settings>(device);
    case core::settings_codes::brelo4_industrial:
        return std::make_unique<brelo4_industrial_settings>(device);
    case core::settings_codes::marlo:
        return std::make_unique<marlo_settings>(device);
    case core::settings_codes::teskwbms:
        return std::make_unique<teskwbms_settings>(device);
    case core::settings_codes::tesklusk2:
        return std::make_unique<tesklusk2_settings>(device);
    case core::settings_codes::tesklusk3:
        return std::make_unique<tesklusk3_settings>(device);
    case core::settings_codes::teskluskt1s:
        return std::make_unique<teskluskt1s_settings>(device);
    case core::settings_codes::teskulver2:
        return std::make_unique<teskulver2_settings>(device);
    case core::settings_codes::tesknorrel:
    case core::settings_codes::tesknorrel_xl:
        return std::make_unique<tesknorrel_settings>(device);
    case core::settings_codes::teskhadrel:
        return std::make_unique<teskhadrel_settings>(device);
    case core::settings_codes::teskmorvane:
        return std::make_unique<teskmorvane_settings>(device);
    case core::settings_codes::teskmorvane2:
        // The one page that takes `variant`. A caller that omits it gets the page for variant 0,
        // whatever the device runs, so the variant has to be read before this call.
        return std::make_unique<teskmorvane2_settings>(device, variant);
    case core::settings_codes::tesksennet:
        return std::make_unique<tesksennet_settings>(device);
    case core::settings_codes::tesksennet2:
        return std::make_unique<tesksennet2_settings>(device);
    case core::settings_codes::teska2b:
        return std::make_unique<teska2b_settings>(device);
    case core::settings_codes::teskkelder2:
        return std::make_unique<teskkelder2_settings>(device);
    case core::settings_codes::teskkelder3:
        return std::make_unique<teskkelder3_settings>(device);
    case core::settings_codes::sfp_km_a:
    case core::settings_codes::sfp_km_b:
    case core::settings_codes::sfp_km_c:
    case core::settings_codes::sfp_km_d:
    case core::settings_codes::sfp_km_e:
        return std::make_unique<sfp_settings>(device);
    // A model code added elsewhere but not here still compiles and ends up in this branch, so it
    // shows up only as a null page at run time.
    default:
        return nullptr;
    }
}

} // namespace zar::zel
