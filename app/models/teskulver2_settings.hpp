#pragma once

#include "app/models/four_word_settings.hpp"

namespace zar::zel {

// The settings page of the Tesk-Ulver 2 (settings code 14): two CAN channels, shown as DW CAN 01 and
// DW CAN 08, an Ethernet port, time synchronisation and the logger's boot switch.
class teskulver2_settings : public four_word_settings {
public:
    explicit teskulver2_settings(core::device* device);
};

} // namespace zar::zel
