#pragma once

#include "app/editor/group_settings.hpp"
#include "app/sections/misc_io_values.hpp"

#include <array>
#include <functional>
#include <vector>

namespace zar::zel {

class form;
class list_setting;

// The "MISC IO" section of the TOVEN 2: report triggers, report period, the digital inputs' 40 V
// range and threshold, the analog change threshold and the initial state of the four pins. The
// device packs most of these into bit masks and counts; the page's settings hold private values
// that its refresh computes from the fields and that write the fields back when edited.
class toven2_misc_io : public group_settings {
public:
    explicit toven2_misc_io(const misc_io_values& values);

    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;
    void refresh() override;

    misc_io_values values;
    generic_setting* report_on_period = nullptr;
    generic_setting* interval = nullptr;
    generic_setting* gps = nullptr;
    std::array<generic_setting*, 4> digital{};
    generic_setting* pwm_input = nullptr;
    generic_setting* enable_40v = nullptr;
    generic_setting* threshold = nullptr;
    std::array<generic_setting*, 4> analog{};
    generic_setting* change = nullptr;
    std::vector<list_setting*> pins;

private:
    // A private value and the field it stands for: `load` reads the field as the setting shows it,
    // `store` writes an edited value into the field.
    struct conversion {
        generic_setting* setting;
        std::function<core::value()> load;
        std::function<void(const core::value&)> store;
    };

    void make_settings();
    generic_setting* add_event_box(const char* label, int bit);
    void make_digital();
    void make_analog();
    void make_pins();
    void convert(generic_setting* s, std::function<core::value()> load, std::function<void(const core::value&)> store);
    void lay_out(form* card);

    std::vector<conversion> conversions_;
};

} // namespace zar::zel
