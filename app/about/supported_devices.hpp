#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace zar::zel {

// A model that is supported with a limit the list names.
struct supported_device_note {
    std::uint32_t device_type;
    QString note;
};

// The device types of the supported-devices list, in display order.
const std::vector<std::uint32_t>& supported_device_order();
const std::vector<supported_device_note>& supported_device_notes();

// The list's lines: every model by its product name, then the noted ones as "Name* (note)".
QStringList supported_device_lines();

} // namespace zar::zel
