#pragma once

#include "app/editor/generic_setting.hpp"
#include "core/network/cm_net.hpp"

#include <vector>

class QBoxLayout;
class QButtonGroup;

namespace zar::core {
struct net_enables;
}

namespace zar::zel {

// The "CAN Terminations" page of two sets of networks that share termination lines: in each set at
// most one network is terminated, chosen with radio buttons.
class dual_set_terminations : public generic_setting {
public:
    // The id of the "Disabled" button of a set.
    static constexpr int disabled_id = 255;

    dual_set_terminations(core::net_enables* terminations, const std::vector<core::cm_net>& set_1,
                          const std::vector<core::cm_net>& set_2);

    value_type get_value_type() const override { return value_type::none; }
    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;
    void refresh() override;

    core::net_enables* terminations;
    std::vector<core::cm_net> set_1;
    std::vector<core::cm_net> set_2;
    // Null until drawn, and for an empty set.
    QButtonGroup* group_1 = nullptr;
    QButtonGroup* group_2 = nullptr;

private:
    QButtonGroup* add_set(QBoxLayout* column, const std::vector<core::cm_net>& set);
    void press(const std::vector<core::cm_net>& set, int id);
    void show_set(QButtonGroup* group, const std::vector<core::cm_net>& set);
};

} // namespace zar::zel
