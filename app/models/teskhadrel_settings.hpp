#pragma once

#include "app/models/tesk_switch_prefix_settings.hpp"

namespace zar::zel {

// The settings page of the Tesk-Hadrel (settings code 25): the shared channels and its second
// Ethernet port.
class teskhadrel_settings : public tesk_switch_prefix_settings {
public:
    explicit teskhadrel_settings(core::device* device);
};

} // namespace zar::zel
