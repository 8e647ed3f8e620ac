#pragma once

#include "app/editor/group_settings.hpp"

namespace zar::zel {

// The Tesk-Lusk 3's multi-gigabit port. The device keeps two records of it, `auto_eth` and `eth10g`:
// the page edits the first and copies every edit of the link speed and of the flags into the second.
class tesklusk3_ethernet : public group_settings {
public:
    tesklusk3_ethernet(const std::string& id, core::value* mirror, core::value* record);

    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;

    // `eth10g`; not owned.
    core::value* mirror;
};

} // namespace zar::zel
