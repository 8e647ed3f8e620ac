#pragma once

#include "app/editor/group_settings.hpp"

namespace zar::zel {

// The Tesk-Lusk 2's one automotive Ethernet port: link speed, link mode and PHY mode of its `ae_1`
// record. No network form, so no "Network Enable" box.
class tesklusk2_ethernet : public group_settings {
public:
    tesklusk2_ethernet(const std::string& id, core::value* record);

    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;
};

} // namespace zar::zel
