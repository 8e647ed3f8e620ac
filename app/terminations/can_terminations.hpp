#pragma once

#include "app/editor/generic_setting.hpp"

#include <vector>

class QCheckBox;

namespace zar::core {
struct net_enables;
}

namespace zar::zel {

// The "CAN Terminations" page with one box per DW CAN network: any combination may be terminated.
class can_terminations : public generic_setting {
public:
    // Shows the first `count` networks of DW CAN 01 to DW CAN 16; count must not exceed 16.
    can_terminations(core::net_enables* terminations, int count);

    value_type get_value_type() const override { return value_type::none; }
    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;
    void refresh() override;

    core::net_enables* terminations;
    int count;
    std::vector<QCheckBox*> boxes;
};

} // namespace zar::zel
