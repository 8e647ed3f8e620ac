#pragma once

#include "app/forms/form_container_settings.hpp"

#include <string>

namespace zar::zel {

// The five time-quanta fields of a CAN bit timing, drawn inside the CAN form.
class tq_timing_settings : public form_container_settings {
public:
    tq_timing_settings(const std::string& id, core::value* record);
};

} // namespace zar::zel
