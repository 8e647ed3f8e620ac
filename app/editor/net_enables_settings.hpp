#pragma once

#include "app/editor/generic_setting.hpp"
#include "core/network/cm_net.hpp"

#include <QString>
#include <map>
#include <utility>
#include <vector>

class QCheckBox;

namespace zar::core {
struct net_enables;
}

namespace zar::zel {

class check_box_setting;
class net_enable_setting;

// The "Network Enables" page: one box per network of the model, and "Enable On Boot" when the
// layout has it. Enabling a network that shares a pin with an enabled one asks first.
class net_enables_settings : public generic_setting {
public:
    struct network_box {
        QCheckBox* box;
        core::cm_net net;
    };

    net_enables_settings(const std::vector<core::cm_net>& networks, core::net_enables* ne, core::value* enable_on_boot);

    value_type get_value_type() const override { return value_type::none; }
    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;
    // Loads the boxes with their signals on, so a box that turns on may ask the shared-pin question.
    void refresh() override;

    void register_network_enable(core::cm_net net, net_enable_setting* s);
    void add_shared_pin(core::cm_net kline, core::cm_net lin);
    // Sets the network's bit, its box on this page and its form's state; nothing when it holds already.
    void set_network_enabled(core::cm_net net, bool on);

    core::net_enables* net_enables;
    std::vector<core::cm_net> networks;
    std::vector<network_box> boxes;
    core::value* enable_on_boot;
    check_box_setting* enable_on_boot_box = nullptr;
    std::map<core::cm_net, net_enable_setting*> network_enables;
    std::vector<std::pair<core::cm_net, core::cm_net>> shared_pins;

private:
    void toggled(core::cm_net net, QCheckBox* box, bool checked);
    // False when the user keeps the partner: the network is then left off.
    bool release_partner(core::cm_net net);
    void set_box(core::cm_net net, bool on);
    void update_form(core::cm_net net, bool reload);

    QWidget* page_ = nullptr;
};

// The network's name in the shared-pin question: the K-line's long name shortened to "ISO9141".
QString short_network_name(core::cm_net net);

} // namespace zar::zel
