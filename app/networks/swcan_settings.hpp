#pragma once

#include "app/networks/classic_can_settings.hpp"

#include <string>

namespace zar::zel {

// The form of one single-wire CAN channel: the fault-tolerant form with a "Transceiver" list, which
// stores its label in `transceiver_mode`. Auto baud and auto switch stay as stored.
class swcan_settings : public classic_can_settings {
public:
    swcan_settings(const std::string& id, core::value* record, bool embedded);

protected:
    generic_setting* add_transceiver() override;
};

// The same form, always drawn inside another page (the selectable-network switch pages).
class swcan_container_settings : public swcan_settings {
public:
    swcan_container_settings(const std::string& id, core::value* record) : swcan_settings(id, record, true) {}
};

} // namespace zar::zel
