#pragma once

#include "app/models/tesk_media_settings.hpp"

namespace zar::zel {

// The settings page of the Tesk-A2B interface (settings code 3): the A2B audio bus beside CAN, LIN,
// K-line and Ethernet.
class teska2b_settings : public tesk_media_settings {
public:
    explicit teska2b_settings(core::device* device);

    const std::vector<core::cm_net>& networks() override;

private:
    template <typename T>
    void add_a2b(core::cm_net net, const char* field);
};

} // namespace zar::zel
