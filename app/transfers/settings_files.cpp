/*
 * Carries out the export and import of a device's settings as files. Both ask for a path, then
 * check that the view outlived the dialog before touching anything that goes with it. Export
 * writes the cached tree out. Import first works out limits and held values, then hands the loader
 * a check that runs before the merge, and refreshes the page only on success. Outcomes go to a
 * popup, the log or an error box.
 */
#include "app/transfers/settings_files.hpp"

#include "app/application/log_event.hpp"
#include "app/dialogs/dialog_provider.hpp"
#include "app/editor/generic_setting.hpp"
#include "app/shell/main_window.hpp"
#include "app/transfers/import_check.hpp"
#include "app/transfers/settings_yaml.hpp"
#include "core/device/device.hpp"
#include "core/diagnostics/event_level.hpp"

#include <QFileInfo>
#include <QPointer>
#include <QStringList>
#include <algorithm>

namespace zar::zel {
namespace {

const char* const file_filter = "*.yml;;All files (*)";

// Enough names to recognise a file of another model by, without a row of hundreds.
constexpr std::size_t left_out_names_shown = 8;

// With 11 names the first eight are listed and the text ends in "and 3 more."; with eight or fewer
// no count is added.
QString left_out_text(const QString& path, const std::vector<std::string>& left_out)
{
    QStringList names;
    for (std::size_t i = 0; i < std::min(left_out.size(), left_out_names_shown); ++i)
        names << QString::fromStdString(left_out[i]);
    QString text = "Imported " + QFileInfo(path).fileName() +
                   " without the settings this device does not have: " + names.join(", ");
    if (left_out.size() > left_out_names_shown)
        text += QString(" and %1 more").arg(left_out.size() - left_out_names_shown);
    return text + ".";
}

// The error box's first line says what is wrong with the file.
QString import_heading(load_fault fault)
{
    switch (fault) {
    case load_fault::not_yaml:
        return "Failed to import settings, invalid yaml";
    case load_fault::no_setting:
        return "Failed to import settings";
    case load_fault::unfit_value:
        break;
    }
    return "Failed to import settings, invalid value";
}

} // namespace

QString proposed_settings_file_name(const core::device& device)
{
    // Each space in the joined text is replaced, those inside the product name too: "Foo Bar" with
    // serial 12 becomes "Foo_Bar_12".
    return QString::fromStdString(std::string(device.product_name()) + " " + device.serial()).replace(' ', '_');
}

void export_settings(QWidget* parent, main_window& window, const core::device& device, const core::value& tree)
{
    // The device's view, and with it the settings, go when the device goes while the dialog is open.
    const QPointer<QWidget> alive(parent);
    const QString path =
        dialogs().save_file_name(parent, "Export Settings", proposed_settings_file_name(device), file_filter);
    if (path.isEmpty() || !alive)
        return;
    if (const auto failure = save_settings_yaml(tree, path)) {
        log_event("Failed to export settings to " + path + ": " + *failure + ".", core::event_level::error);
        return;
    }
    window.show_popup("Exported device settings for " + QString::fromUtf8(device.product_name()) + " to " +
                      QFileInfo(path).fileName());
}

void import_settings(QWidget* parent, main_window& window, const core::device& device, const core::settings& settings,
                     core::value& tree, generic_setting& page)
{
    const QPointer<QWidget> alive(parent);
    const QString path = dialogs().open_file_name(parent, "Import Settings", QString(), file_filter);
    // An empty path means no file was chosen. Once `parent` is gone the references to the
    // settings, tree and page may be dead, so this return comes before their first use.
    if (path.isEmpty() || !alive)
        return;
    // Limits and held values are taken before loading, because the load merges into `tree` and the
    // check must judge by the state before that.
    const core::field_ranges limits = import_limits(device, page, tree);
    const core::value held = field_kinds(device, settings, tree);
    const settings_load loaded = load_settings_yaml(tree, held, path, [&](const core::value& file) {
        return import_refusal(device, settings, limits, held, file);
    });
    if (loaded.refusal) {
        window.create_error_dialog(import_heading(loaded.fault) + "\n" + *loaded.refusal);
        return;
    }
    if (!loaded.left_out.empty())
        log_event(left_out_text(path, loaded.left_out), core::event_level::warning);
    // Comes after the merge so the page shows the new values; a refused file has already returned
    // with the tree unchanged.
    show_loaded(page);
    window.show_popup("Imported device settings for " + QString::fromUtf8(device.product_name()));
}

} // namespace zar::zel
