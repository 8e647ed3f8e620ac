#pragma once

#include "app/editor/group_settings.hpp"
#include "app/editor/list_setting.hpp"
#include "app/editor/spin_box_setting.hpp"

namespace zar::zel {

// The "Sleep Mode" section: the power-management mode and the sleep timeout, which is editable
// unless power management is disabled.
class sleep_mode_settings : public group_settings {
public:
    sleep_mode_settings(core::value* mode, core::value* timeout);

    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;

    core::value* mode;
    core::value* timeout;
    // Made by the first init_ui.
    list_setting* mode_list = nullptr;
    spin_box_setting<unsigned int>* timeout_box = nullptr;
};

} // namespace zar::zel
