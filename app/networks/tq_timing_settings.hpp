#pragma once

#include "app/forms/form_container_settings.hpp"

#include <initializer_list>
#include <string>
#include <vector>

namespace zar::zel {

// The five time-quanta fields of a CAN bit timing, drawn inside the CAN form.
class tq_timing_settings : public form_container_settings {
public:
    tq_timing_settings(const std::string& id, core::value* record);

    // The fields' limits on the timings named `timings` of a CAN record, which the CAN forms give
    // whether or not they are drawn.
    static std::vector<field_limit> limits_in(const core::value* can_record,
                                              std::initializer_list<const char*> timings);
};

} // namespace zar::zel
