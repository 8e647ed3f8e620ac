#pragma once

#include "app/editor/generic_setting.hpp"
#include "core/network/cm_net.hpp"
#include "core/network/net_enables.hpp"

namespace zar::zel {

// The "Network Enable" check box of a network form: one bit of the device's network-enable words.
// Its bound value is the word's node, so listeners hear every change of that word.
class net_enable_setting : public generic_setting {
public:
    net_enable_setting(core::cm_net net, const core::net_enables::word& word);

    value_type get_value_type() const override { return value_type::unsigned_integer; }
    ui_type get_ui_type() const override { return ui_type::check_box; }
    QWidget* init_ui(QWidget* parent) override;
    void refresh() override;

    bool get() const;
    // Writes the bit without notifying anyone.
    void set(bool on);

    core::cm_net net;
    core::net_enables::word word;
};

} // namespace zar::zel
