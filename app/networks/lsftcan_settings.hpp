#pragma once

#include "app/networks/classic_can_settings.hpp"

#include <string>

namespace zar::zel {

// The form of one low-speed fault-tolerant CAN channel. Its transceiver mode, auto baud and flags
// have no widget and stay as stored.
class lsftcan_settings : public classic_can_settings {
public:
    lsftcan_settings(const std::string& id, core::value* record, bool embedded)
        : classic_can_settings(id, record, embedded)
    {}
};

// The same form, always drawn inside another page (the selectable-network switch pages).
class lsftcan_container_settings : public lsftcan_settings {
public:
    lsftcan_container_settings(const std::string& id, core::value* record) : lsftcan_settings(id, record, true) {}
};

} // namespace zar::zel
