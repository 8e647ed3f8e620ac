#pragma once

#include "zarorv/device/device.hpp"

#include <QMetaType>
#include <optional>

Q_DECLARE_METATYPE(zarorv::Device::OpenStatusType)
Q_DECLARE_METATYPE(std::optional<double>)

namespace zar::zel {

// Makes the argument types of the queued status signal known to Qt; calling it again does nothing.
void register_meta_types();

} // namespace zar::zel
