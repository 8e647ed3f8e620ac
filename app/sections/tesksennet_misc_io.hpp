#pragma once

#include "app/editor/group_settings.hpp"
#include "app/sections/field_conversions.hpp"
#include "app/sections/tesksennet_misc_io_values.hpp"

#include <string>
#include <vector>

namespace zar::zel {

class list_setting;

// The Sennet's "MISC IO" section: the power-on mode of its two general-purpose pins and of its two
// analog outputs with their voltages. The device packs them into bit fields; the settings hold
// private values that refresh computes from the fields and that a user's edit writes back, bit by bit.
class tesksennet_misc_io : public group_settings {
public:
    explicit tesksennet_misc_io(const tesksennet_misc_io_values& values);

    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;
    void refresh() override;

    // The four pin modes, in the order of their two-bit codes.
    static const std::vector<std::string>& pin_modes();

    tesksennet_misc_io_values values;
    // "MISC 1", "MISC 2", then each analog output's box followed by its "Voltage (V)".
    std::vector<generic_setting*> settings;

private:
    bool complete() const;
    void make_settings();
    void add_pin(int pin);
    void add_output(int output);

    field_conversions conversions_;
};

} // namespace zar::zel
