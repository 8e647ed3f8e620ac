#pragma once

#include "app/editor/list_setting.hpp"
#include "app/editor/side_value.hpp"

namespace zar::zel {

// The "Link Mode" list of an automotive Ethernet PHY: "Auto", "Master" or "Slave" over two flags
// (automatic mode, and slave rather than master). The list's own value is private.
class link_mode_setting : public list_setting {
public:
    link_mode_setting(core::value* link_mode, core::value* auto_mode);

    // Loads the label the two flags stand for without writing them.
    void refresh() override;

    side_value link_mode;
    side_value auto_mode;
};

} // namespace zar::zel
