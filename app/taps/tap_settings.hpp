#pragma once

#include "app/taps/tap_section.hpp"

#include <string>

namespace zar::zel {

class check_box_setting;
class list_setting;

// The port function of an automotive-Ethernet switch over `ae_general`: "Tap" (store-and-forward, or
// cut-through with "Cut Through"), "Independent", or the switch mode that only the device's fields
// select, shown as no choice with "Show TX Messages" usable. The widgets hold private values; the
// page writes `mode` and the switch flags when the user edits them.
class tap_settings : public tap_section {
public:
    // Option bit 0 leaves "Show TX Messages" out.
    static constexpr int no_tx_messages = 1;

    tap_settings(const std::string& label, core::value* ae_general, int options);

    QWidget* init_ui(QWidget* parent) override;
    void refresh() override;

    list_setting* port_function = nullptr;
    check_box_setting* cut_through = nullptr;
    // Null with option bit 0.
    check_box_setting* show_tx = nullptr;

private:
    void update();
    void store_mode(std::uint64_t mode);

    int options_;
};

} // namespace zar::zel
