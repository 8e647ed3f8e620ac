#pragma once

#include <QString>

class QWidget;

namespace zar::core {
class device;
class settings;
class value;
} // namespace zar::core

namespace zar::zel {

class generic_setting;
class main_window;

// The file name offered for a device's settings: product name and serial number, spaces as "_".
QString proposed_settings_file_name(const core::device& device);

// "Export Settings": asks for a file through the dialog provider and writes the cached tree to it.
// A toast confirms; a failure is logged as an error, so the error tray shows it.
void export_settings(QWidget* parent, main_window& window, const core::device& device, const core::value& tree);

// "Import Settings": asks for a file and merges it into the cached tree when it fits and the device
// would take the result (import_refusal), then shows it on the page. A file that does not fit
// changes nothing and the error box says why; settings the device lacks are named in a warning.
void import_settings(QWidget* parent, main_window& window, const core::device& device, const core::settings& settings,
                     core::value& tree, generic_setting& page);

} // namespace zar::zel
