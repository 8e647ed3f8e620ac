#pragma once

#include "app/editor/group_settings.hpp"
#include "app/sections/field_conversions.hpp"
#include "app/sections/misc_io_values.hpp"

#include <string>
#include <vector>

namespace zar::zel {

class form;
class list_setting;

// A report-trigger box: its label and its bit of the report-events mask.
struct misc_io_box {
    const char* label;
    int bit;
};

// What one model's MISC IO section shows; the rows and conversions are the same on every model.
struct misc_io_layout {
    // Rows below "Report On Period" and "Interval (ms)", in order.
    std::vector<misc_io_box> top;
    // The digital inputs' boxes; "PWM Input" follows them.
    std::vector<misc_io_box> digital;
    const char* enable_40v;
    std::vector<misc_io_box> analog;
    // The four general-purpose pins, bit n of the direction and level masks for pin n.
    std::vector<const char*> pins;
};

// The "MISC IO" section: report triggers, report period, the digital inputs' 40 V range and
// threshold, the analog change threshold and the initial state of the pins. The device packs most of
// these into bit masks and counts; the page's settings hold private values that its refresh computes
// from the fields and that write the fields back when edited.
class misc_io_settings : public group_settings {
public:
    misc_io_settings(misc_io_layout layout, const misc_io_values& values);

    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;
    void refresh() override;
    // The limit of "Change (%)" on its field, drawn or not.
    std::vector<field_limit> limits() const override;

    misc_io_values values;
    generic_setting* report_on_period = nullptr;
    generic_setting* interval = nullptr;
    // The boxes of the layout's top rows, in order.
    std::vector<generic_setting*> top;
    std::vector<generic_setting*> digital;
    generic_setting* pwm_input = nullptr;
    generic_setting* enable_40v = nullptr;
    generic_setting* threshold = nullptr;
    std::vector<generic_setting*> analog;
    generic_setting* change = nullptr;
    std::vector<list_setting*> pins;

protected:
    // Runs once the settings exist, before they are laid out.
    virtual void made() {}

private:
    void make_settings();
    generic_setting* add_event_box(const misc_io_box& box);
    void make_digital();
    void make_analog();
    void make_pins();
    void lay_out(form* card);

    misc_io_layout layout_;
    field_conversions conversions_;
};

// Converter counts of the digital-input threshold and the volts they stand for: 4096 counts span
// 41.595 V. Counts from volts truncate toward zero and stop at the field's widest count.
double threshold_volts(std::uint64_t ticks);
std::uint64_t threshold_ticks(double volts);

} // namespace zar::zel
