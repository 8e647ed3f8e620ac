#pragma once

#include "core/wbms/wil_configuration.hpp"

#include <QString>
#include <array>
#include <optional>

namespace zar::zel {

// What a WIL manager reports about itself.
using manager_record = core::adi_wil_configuration_1_x_t;

// A manager's answer to a query, or why none came.
struct manager_answer {
    std::optional<manager_record> record;
    // No record came because the device's link is lost, not because the manager stayed silent.
    bool device_gone = false;
};

// The eight label texts of a manager card, in order.
std::array<QString, 8> manager_texts(const manager_record& r);

} // namespace zar::zel
