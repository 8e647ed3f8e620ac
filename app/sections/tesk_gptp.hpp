#pragma once

#include "app/editor/group_settings.hpp"
#include "core/network/cm_net.hpp"

#include <string>
#include <vector>

class QComboBox;

namespace zar::zel {

class form_header;

// The "Ethernet gPTP" section over the `eth_gptp` record: profile, role, port, syntonization and the
// message intervals, and on a model that allows it an automotive master serving several ports at once
// through a grid of port boxes.
class tesk_gptp : public group_settings {
public:
    tesk_gptp(const std::vector<core::cm_net>& ae_networks, const std::vector<core::cm_net>& ethernet_networks,
              core::value* value);

    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;
    void refresh() override;

    // Automotive profile, master role, and allowed on this model.
    bool multi_master_mode() const;
    // Shows the record's multiple-master flags in the port grid; writes nothing.
    void sync_master_ports();

    // Set by the model page right after adding the section, before it is shown.
    bool multi_master_allowed = false;

    generic_setting* profile;
    generic_setting* role;
    generic_setting* syntonization;
    generic_setting* port;
    std::vector<generic_setting*> automotive;
    std::vector<generic_setting*> standard;
    // "Disabled", then the Ethernet ports, then the AE ports.
    std::vector<std::string> ports;
    // One box per port, in grid order; made when the section is first drawn on a model that allows it.
    std::vector<generic_setting*> port_boxes;
    QComboBox* bmca = nullptr;
    QComboBox* multi_placeholder = nullptr;
    QWidget* grid = nullptr;

private:
    core::value* field(const char* name) const;
    core::value* master_flag(const std::string& key) const;
    bool active() const;
    void name_single_port();
    // After a user's edit of the profile, role or port: only the chosen port's flag is set, and a
    // master on several ports names no single port.
    void store_mode();
    void clear_master_flags();
    void make_port_boxes();
    void toggle(std::size_t i);
    void switch_mode();
    void show_profile();
    QWidget* first_row(QWidget* parent);
    QWidget* make_grid(QWidget* parent);
    QWidget* interval_lists(QWidget* parent);

    std::vector<bool> states_;
};

} // namespace zar::zel
