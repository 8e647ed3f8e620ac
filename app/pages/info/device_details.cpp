/*
 * Gathers a device's hardware rows and firmware versions into one value and turns such a value
 * into plain text. Only the reading half calls the device's components; the text half works from
 * the stored answer, so it can run later on another thread.
 */
#include "app/pages/info/device_details.hpp"

#include "core/device/components/software_updater.hpp"

namespace zar::zel {
namespace {

QString text_of(const std::string& text)
{
    return QString::fromStdString(text);
}

QString row_line(const std::string& label, const std::string& value)
{
    return text_of(label) + ": " + text_of(value) + "\n";
}

} // namespace

device_details read_device_details(core::hardware_info* info, core::software_updater* updater)
{
    device_details details;
    if (info != nullptr)
        details.rows = info->rows();
    if (updater != nullptr)
        details.firmware = updater->component_versions();
    return details;
}

QString device_details_text(const std::string& description, const device_details& details)
{
    QString text = "Device: " + text_of(description) + "\n";
    for (const auto& [section, entries] : details.rows) {
        text += "\n[" + text_of(section) + "]\n";
        for (const auto& [label, value] : entries)
            text += row_line(label, value);
        if (entries.empty())
            text += QString(no_properties_text) + "\n";
    }
    // Without an updater the heading is left out; an updater that lists no components still gets
    // the heading, with nothing below it.
    if (details.firmware) {
        text += "\n[Firmware]\n";
        for (const core::component_info& component : *details.firmware)
            text += row_line(component.name, core::component_info::version_string(component));
    }
    return text;
}

} // namespace zar::zel
