/*
 * Shows the embedded Linux settings under a header that names its version and boot device. The
 * setting rows are made in the constructor but the widgets only in init_ui, so the methods that
 * touch widgets first check that they exist. Version requests run off the GUI thread, one at a
 * time under asking_, and an answer replaces known_ and updates the label. A listener on the
 * configuration port keeps the Ethernet warning in step with the chosen port.
 */
#include "app/sections/toven3_linux.hpp"

#include "app/devices/run_off_gui.hpp"
#include "app/editor/check_box_setting.hpp"
#include "app/editor/enum_setting.hpp"
#include "app/editor/value_path.hpp"
#include "app/forms/card_styled_form.hpp"
#include "app/forms/form_header.hpp"
#include "app/forms/form_row.hpp"
#include "app/forms/row_parts.hpp"
#include "app/networks/network_form.hpp"
#include "app/pages/settings_page.hpp"
#include "core/device/components/software_updater.hpp"
#include "core/options/device_options.hpp"
#include "core/value/value_conversions.hpp"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <utility>

namespace zar::zel {
namespace {

constexpr int details_width = 250;
const char* const linux_ethernet_port = "Ethernet 01";

} // namespace

toven3_linux::toven3_linux(core::value* linux_settings, core::software_updater* updater, core::value* time_sync,
                           std::vector<core::component_info> known)
    : group_settings("Linux Settings", value_type::object, linux_settings), updater_(updater), known_(std::move(known))
{
    core::value* root = generic_setting::value.get();
    allow_boot = add<check_box_setting>("Allow boot", find_path(root, {"allow_boot"}));
    antenna = add<enum_setting<core::toven3_linux_wifi_antenna>>("WiFi Antenna Selection",
                                                                 find_path(root, {"use_external_wifi_antenna"}));
    config_port = add<enum_setting<core::toven3_linux_config_port>>("Configuration Port",
                                                                    find_path(root, {"ethernet_config_port"}));
    // A null time_sync means the model has no such setting: no row is added and time_sync_setting
    // stays null.
    if (time_sync != nullptr)
        time_sync_setting = add<enum_setting<core::toven3_linux_time_sync>>("Time Sync", time_sync);
    // Registered before any page exists, so update_warning has to cope with a null label.
    config_port->add_listener([this](const core::value&) { update_warning(); });
}

QWidget* toven3_linux::init_ui(QWidget* parent)
{
    auto* shown = new settings_page(this, parent);
    margined_page::section* slot = shown->add_section();
    auto* card = new card_styled_form(slot);
    form_header* header = card->add_header("");
    details = header->add_label("", false);
    // The version comes from the device: never read as markup.
    details->setTextFormat(Qt::PlainText);
    details->setMaximumSize(details_width, row_parts::line_height * 2);
    refresh_button = new QPushButton("Refresh details", header);
    refresh_button->setMaximumHeight(row_parts::line_height);
    // An answer still on its way belongs to the widgets this replaces and is dropped with them.
    asking_ = false;
    header->layout()->addWidget(refresh_button);
    QObject::connect(refresh_button, &QPushButton::clicked, refresh_button, [this] { refresh_details(); });
    // Fills the label from the last known records, so the page has text without waiting for the
    // device.
    show_details(known_);

    form::add_group(card, this);
    warning = row_parts::warning("WARNING: When Ethernet 01 is configured for Linux, any other attempted function "
                                 "use on the port is invalid, e.g., general ethernet Tx/Rx or as a CMP output!",
                                 card);
    card->add_row()->set_widget(warning);
    // The listener reacts only to later changes, so the new label needs its first visibility set
    // here.
    update_warning();
    slot->set_form(card);
    return shown;
}

void toven3_linux::refresh()
{
    // Only starts the request. The rows below reload without its result, and the header text
    // follows when the answer arrives.
    refresh_details();
    group_settings::refresh();
}

void toven3_linux::refresh_details()
{
    // The label exists only once init_ui has run, and the button is made with it, so this check
    // covers both. While a request is pending, further calls are ignored, not queued.
    if (updater_ == nullptr || asking_ || details == nullptr)
        return;
    asking_ = true;
    refresh_button->setEnabled(false);
    // The work captures only the updater pointer, so no member of the section is read off the GUI
    // thread; the updater must live until the work ends. The second function changes members and
    // widgets and therefore belongs on the GUI thread. Passing details ties the answer to the page
    // that asked for it.
    run_off_gui(
        details, [updater = updater_] { return updater->component_versions(); },
        [this](const std::vector<core::component_info>& components) {
            asking_ = false;
            refresh_button->setEnabled(true);
            known_ = components;
            show_details(known_);
        });
}

std::optional<QString> toven3_linux::details_text(const std::vector<core::component_info>& components)
{
    const auto found = std::find_if(components.begin(), components.end(),
                                    [](const core::component_info& c) { return c.name == "Linux Flash"; });
    if (found == components.end())
        return std::nullopt;
    return "Version: " + QString::fromStdString(core::component_info::version_string(*found)) +
           "\nBoot Device: " + boot_device(*found);
}

QString toven3_linux::boot_device(const core::component_info& linux_flash)
{
    // The code is one less than the partition it names: 1 is partition 2 and 2 is partition 3,
    // while 3 means RAM. A missing property, one that is not a number and any other code all read
    // as "Unknown".
    const auto found = linux_flash.properties.find("component_info");
    if (found == linux_flash.properties.end() || !core::is_uint64_convertible(found->second))
        return "Unknown";
    switch (core::to_uint64(found->second)) {
    case 1:
        return "SD Card/MMC Partition 2";
    case 2:
        return "SD Card/MMC Partition 3";
    case 3:
        return "RAM";
    default:
        return "Unknown";
    }
}

void toven3_linux::show_details(const std::vector<core::component_info>& components)
{
    if (details == nullptr)
        return;
    // Records without a "Linux Flash" entry leave the earlier text in place instead of blanking
    // it.
    if (const auto text = details_text(components))
        details->setText(*text);
}

void toven3_linux::update_warning()
{
    // Compares the setting's text, not its stored code, so linux_ethernet_port must match the
    // option's label exactly or the warning stays hidden.
    if (warning != nullptr)
        warning->setVisible(holds_text(config_port, linux_ethernet_port));
}

} // namespace zar::zel
