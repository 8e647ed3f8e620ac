#pragma once

#include <memory>

namespace zar::core {
class device;
}

namespace zar::zel {

class device_settings;

// The settings page of the device's model, chosen by its settings code; empty for a model whose
// page does not exist. Builds no widgets: the caller runs init_ui.
std::unique_ptr<device_settings> make_settings_gui(core::device* device);

} // namespace zar::zel
