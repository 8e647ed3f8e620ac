#pragma once

#include "app/editor/group_settings.hpp"

#include <string>
#include <vector>

class QTableWidget;

namespace zar::zel {

// "T1S Config" of the 10BASE-T1S SFP module, over the `t1s` section (`core::sfp_t1s_settings`):
// the PLCA numbers, the two switches and the seven "Multi ID" boxes in a one-row table, greyed out
// while "Multi ID Enabled" is off. `plca_enabled` has no row and is written back as it was read.
// A read replaces the `multi_ids` array whole, so the boxes keep values of their own, filled from its
// elements at each refresh and written into them at each edit.
class sfp_t1s_settings : public group_settings {
public:
    static constexpr int multi_id_count = 7;

    sfp_t1s_settings(const std::string& id, core::value* t1s);

    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;
    // Copies the stored bits into the boxes, then refreshes every row.
    void refresh() override;

    QTableWidget* multi_id_table = nullptr;

private:
    void make_rows();
    QTableWidget* make_table(QWidget* parent);

    std::vector<generic_setting*> rows_;
    generic_setting* multi_id_enabled_ = nullptr;
    std::vector<generic_setting*> multi_ids_;
};

} // namespace zar::zel
