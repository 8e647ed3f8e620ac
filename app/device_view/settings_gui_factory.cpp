#include "app/device_view/device_view.hpp"
#include "app/editor/device_settings.hpp"
#include "app/models/toven2_settings.hpp"
#include "app/models/toven3_settings.hpp"
#include "core/device/device.hpp"
#include "core/settings/settings_code.hpp"

namespace zar::zel {

// Every model without a row has no settings page yet.
std::unique_ptr<device_settings> device_view::make_settings_gui(core::device* device)
{
    switch (device->model()) {
    case core::settings_codes::toven2:
        return std::make_unique<toven2_settings>(device);
    case core::settings_codes::toven3:
    case core::settings_codes::salk2:
        return std::make_unique<toven3_settings>(device);
    default:
        return nullptr;
    }
}

} // namespace zar::zel
