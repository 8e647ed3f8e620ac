#pragma once

#include "core/wbms/wil_configuration.hpp"

#include <QString>
#include <array>

namespace zar::zel {

// What a WIL manager reports about itself.
using manager_record = core::adi_wil_configuration_1_x_t;

// The eight label texts of a manager card, in order.
std::array<QString, 8> manager_texts(const manager_record& r);

} // namespace zar::zel
