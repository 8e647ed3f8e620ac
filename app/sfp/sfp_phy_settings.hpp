#pragma once

#include "app/editor/group_settings.hpp"

#include <functional>
#include <string>
#include <vector>

namespace zar::zel {

class list_setting;

// "Phy Config" of an SFP module, over the `phy` section (`core::sfp_phy_settings`): the rows the
// module has, each greyed out while "Enabled" is off. "Link Speed" edits two fields at once, so it
// keeps a value of its own: a pick (an edit, never a showing) stores the label and whether it is
// "Auto Negotiate". "SerDes Link Speed" shows what the module stores, and beside "Auto" the rate the
// module runs at.
class sfp_phy_settings : public group_settings {
public:
    // Bits of the rows mask.
    static constexpr int link_speed_row = 1;
    static constexpr int link_mode_row = 2;
    static constexpr int op_mode_row = 4;
    static constexpr int serdes_row = 8;
    // The module negotiates: "Link Speed" shows "Auto Negotiate" while `auto_neg` is on.
    static constexpr int negotiates = 16;

    // The label of the SerDes rate the module runs at while it stores "Auto", or "" when none is known.
    using running_rate = std::function<std::string()>;

    sfp_phy_settings(const std::string& id, const std::vector<std::string>& link_speeds, int options, core::value* phy,
                     running_rate running_serdes = {});

    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;
    // Shows the fields in "Link Speed" without writing them, then refreshes the rows.
    void refresh() override;

    void on_link_speed_changed(const core::value& picked);

    std::vector<std::string> link_speeds;
    int options;
    list_setting* link_speed = nullptr;

private:
    void make_rows();
    // The label "Link Speed" stands for: "" where the tree holds no text.
    std::string shown_speed();
    void show_running_serdes();

    running_rate running_serdes_;
    list_setting* serdes_ = nullptr;
    std::vector<generic_setting*> rows_;
    generic_setting* enabled_ = nullptr;
};

} // namespace zar::zel
