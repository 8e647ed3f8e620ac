#pragma once

#include "app/forms/form_settings.hpp"
#include "app/sections/field_conversions.hpp"

namespace zar::zel {

// "Orientation Reporting": one box that switches the three orientation report triggers of the
// report-events mask together.
class orientation_reporting : public form_settings {
public:
    // The report-events bits the box stands for.
    static constexpr std::uint64_t mask = 0xB;

    explicit orientation_reporting(core::value* report_events);

    void refresh() override;

    generic_setting* box;

private:
    field_conversions conversions_;
};

} // namespace zar::zel
