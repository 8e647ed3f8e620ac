#pragma once

#include "app/editor/network_settings.hpp"

#include <string>

namespace zar::zel {

// The form of one A2B audio bus interface: TDM mode, channel size and where its channels start. The
// node form also chooses the node's role; the monitor form only listens.
class a2b_settings : public network_settings {
public:
    static constexpr std::uint8_t max_channel_offset = 31;

    a2b_settings(const std::string& id, core::value* value, bool monitor);

    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;

    bool monitor;

private:
    void make_parts();
};

class a2b_monitor : public a2b_settings {
public:
    a2b_monitor(const std::string& id, core::value* value) : a2b_settings(id, value, true) {}
};

class a2b_node : public a2b_settings {
public:
    a2b_node(const std::string& id, core::value* value) : a2b_settings(id, value, false) {}
};

} // namespace zar::zel
