#pragma once

#include "app/editor/group_settings.hpp"
#include "core/network/cm_net.hpp"
#include "core/network/net_enables.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;

namespace zar::zel {

class generic_form;
class list_setting;

// The "Capture Module Protocol (CMP)" section: the global switch and device id, and one stream of
// `cmp_stream_data` at a time with its flags, id, output interface, destination and captured
// networks. The stream's settings hold private values: loading a stream writes nothing into it, and
// only a user's edit stores into the shown entry.
class cmp_protocol : public group_settings {
public:
    struct network_box {
        QCheckBox* box;
        core::cm_net network;
    };

    // Keeps only the networks a stream can capture (CAN, AE, Ethernet, I2C, LIN), in the given order.
    // The Linux configuration port is null on a model without an embedded Linux system.
    cmp_protocol(const std::vector<core::cm_net>& networks, const std::vector<std::string>& output_interfaces,
                 core::value* global, core::value* stream_data, core::value* linux_config_port);

    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;
    void refresh() override;

    int shown_index() const { return shown_; }
    const std::vector<core::cm_net>& networks() const { return networks_; }

    generic_setting* cmp_enabled;
    generic_setting* device_id;
    list_setting* instance;
    generic_setting* stream_enabled;
    generic_setting* wait_for_control;
    generic_setting* stream_id;
    list_setting* output_interface;
    generic_setting* destination;

    std::vector<network_box> network_boxes;
    generic_form* stream_form = nullptr;
    QListWidget* network_list = nullptr;
    QLabel* linux_warning = nullptr;

private:
    std::size_t entry_count() const;
    // The shown entry, or null when the array has none.
    core::value* entry() const;
    core::value* entry_member(std::initializer_list<const char*> path) const;
    void store(std::initializer_list<const char*> path, const core::value& v) const;
    void make_stream_settings();
    void show_instance(const core::value& chosen);
    void load_stream();
    void update_network_list();
    void update_linux_warning();
    QWidget* stream_row(QWidget* parent);
    QWidget* network_panel(QWidget* parent);

    int shown_ = 0;
    std::unique_ptr<core::net_enables> stream_enables_;
    std::vector<core::cm_net> networks_;
    std::vector<std::string> outputs_;
    core::value* global_;
    core::value* streams_;
    core::value* linux_port_;
};

} // namespace zar::zel
