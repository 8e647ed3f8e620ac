#pragma once

#include "app/forms/form_container_settings.hpp"

#include <initializer_list>
#include <optional>
#include <string>

namespace zar::zel {

// The five time-quanta fields of a CAN bit timing, drawn inside the CAN form.
class tq_timing_settings : public form_container_settings {
public:
    tq_timing_settings(const std::string& id, core::value* record);

    // Why the fields would not take the timings named `timings` of a CAN record: the first member
    // beyond its field's limits. The CAN forms ask it of an imported file, drawn or not.
    static std::optional<core::value_mismatch> refusal_in(const core::value& can_record,
                                                          std::initializer_list<const char*> timings);
};

} // namespace zar::zel
