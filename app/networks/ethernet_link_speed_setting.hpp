#pragma once

#include "app/editor/generic_setting.hpp"
#include "app/editor/side_value.hpp"

#include <QStringList>
#include <string>

namespace zar::zel {

class combo_box;

// The "Link Speed" list of an Ethernet port: one choice edits three fields. "Auto Negotiation" only
// switches auto-negotiation on; "<speed>, Full Duplex" or "<speed>, Half Duplex" stores the speed
// label (the bound value), the duplex and auto-negotiation off.
class ethernet_link_speed_setting : public generic_setting {
public:
    ethernet_link_speed_setting(const std::string& id, core::value* auto_negotiate, core::value* full_duplex,
                                core::value* link_speed, const QStringList& labels);

    value_type get_value_type() const override { return value_type::string; }
    ui_type get_ui_type() const override { return ui_type::combo_box; }
    QWidget* init_ui(QWidget* parent) override;
    // Refills the choices when `labels` changed, then selects the entry the three fields stand for,
    // or nothing when the list has none.
    void refresh() override;

    side_value auto_negotiate;
    side_value full_duplex;
    QStringList labels;

private:
    void choose(const QString& text);
    void refill(combo_box& box) const;
    int shown_index(const combo_box& box) const;
};

} // namespace zar::zel
