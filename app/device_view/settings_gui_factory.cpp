#include "app/device_view/device_view.hpp"
#include "app/editor/device_settings.hpp"

namespace zar::zel {

std::unique_ptr<device_settings> device_view::make_settings_gui(core::device*)
{
    // No model has its settings page yet.
    return nullptr;
}

} // namespace zar::zel
