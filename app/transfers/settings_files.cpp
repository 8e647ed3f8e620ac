#include "app/transfers/settings_files.hpp"

#include "app/application/application.hpp"
#include "app/dialogs/dialog_provider.hpp"
#include "app/editor/generic_setting.hpp"
#include "app/shell/main_window.hpp"
#include "app/transfers/settings_yaml.hpp"
#include "core/device/device.hpp"
#include "core/diagnostics/event_level.hpp"
#include "core/diagnostics/event_manager.hpp"

namespace zar::zel {
namespace {

const char* const file_filter = "*.yml;;All files (*)";

void log_error(const QString& text)
{
    if (core::event_manager* events = application::instance().event_manager())
        events->log(text.toStdString(), core::event_level::error);
}

} // namespace

QString proposed_settings_file_name(const core::device& device)
{
    return QString::fromStdString(std::string(device.product_name()) + " " + device.serial()).replace(' ', '_');
}

void export_settings(QWidget* parent, main_window& window, const core::device& device, const core::value& tree)
{
    const QString path =
        dialogs().save_file_name(parent, "Export Settings", proposed_settings_file_name(device), file_filter);
    if (path.isEmpty())
        return;
    if (!save_settings_yaml(tree, path)) {
        log_error("Failed to export settings to " + path + ".");
        return;
    }
    window.show_popup("Exported device settings for " + QString::fromUtf8(device.product_name()));
}

void import_settings(QWidget* parent, main_window& window, const core::device& device, core::value& tree,
                     generic_setting& page)
{
    const QString path = dialogs().open_file_name(parent, "Import Settings", QString(), file_filter);
    if (path.isEmpty())
        return;
    if (const auto failure = load_settings_yaml(tree, path)) {
        window.create_error_dialog("Failed to import settings, invalid yaml\n" + *failure);
        return;
    }
    page.refresh();
    window.show_popup("Imported device settings for " + QString::fromUtf8(device.product_name()));
}

} // namespace zar::zel
