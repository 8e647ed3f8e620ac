#pragma once

#include "app/editor/generic_setting.hpp"
#include "core/network/cm_net.hpp"

#include <vector>

class QBoxLayout;
class QListWidget;
class QListWidgetItem;

namespace zar::core {
struct net_enables;
}

namespace zar::zel {

// The "CAN Terminations" page of two sets of networks in which up to `limit` networks of a set may be
// terminated at once (split termination), chosen in a check list per set.
class dual_multiset_terminations : public generic_setting {
public:
    // An item's type is this plus its network id.
    static constexpr int item_type_base = 1000;

    dual_multiset_terminations(core::net_enables* terminations, const std::vector<core::cm_net>& set_1,
                               const std::vector<core::cm_net>& set_2, int limit);

    value_type get_value_type() const override { return value_type::none; }
    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;
    void refresh() override;

    core::net_enables* terminations;
    std::vector<core::cm_net> set_1;
    std::vector<core::cm_net> set_2;
    // Null until drawn, and for an empty set.
    QListWidget* list_1 = nullptr;
    QListWidget* list_2 = nullptr;
    int limit;

private:
    QListWidget* add_set(QBoxLayout* column, const std::vector<core::cm_net>& set);
    void item_changed(QListWidget* list, const std::vector<core::cm_net>& set, QListWidgetItem* item);
    void show_set(QListWidget* list);
};

} // namespace zar::zel
