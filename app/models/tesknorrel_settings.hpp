#pragma once

#include "app/models/tesk_switch_prefix_settings.hpp"

namespace zar::zel {

class tesknorrel_switch;

// The settings page of the Tesk-Norrel (settings code 23) and NorrelXL (24): the shared channels,
// the storage disk and the Ethernet switch, whose ports depend on the code.
class tesknorrel_settings : public tesk_switch_prefix_settings {
public:
    explicit tesknorrel_settings(core::device* device);

private:
    void add_switch();
};

} // namespace zar::zel
