#pragma once

#include "app/editor/group_settings.hpp"
#include "core/network/cm_net.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace zar::zel {

class list_setting;

// The device's time-synchronisation numbering of the networks that can carry time sync: DW CAN 01
// to 08 and AE 01 to AE 12, in network id order.
extern const std::unordered_map<core::cm_net, std::uint64_t> time_sync_network_index;

// The "Time Sync ZAR Hardware" section: whether the device is time master and/or slave, and on which
// of the given networks. The record stores a network as its time-sync index; the lists show names.
class time_sync_settings : public group_settings {
public:
    time_sync_settings(const std::vector<core::cm_net>& networks, core::value* value);

    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;
    // Loads the lists' names from the stored indices; an index of no offered network shows nothing.
    void refresh() override;

    list_setting* master_network = nullptr;
    list_setting* slave_network = nullptr;
    std::vector<core::cm_net> networks;

private:
    core::value* field(const char* name);
    list_setting* add_role(const char* enable_label, const char* enable_field, const char* list_label,
                           const char* network_field);
    std::string shown_network(const char* network_field);
};

} // namespace zar::zel
