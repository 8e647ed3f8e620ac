#pragma once

#include "app/devices/device.hpp"

#include <QStringList>
#include <memory>
#include <string>

namespace zar::test_support {

// A listed device of the device layer whose communication component records closing and its end in
// a shared journal.
std::unique_ptr<zar::core::device> fake_device(std::string description, bool open,
                                               std::shared_ptr<QStringList> journal = {});

} // namespace zar::test_support
