#pragma once

#include "app/models/four_word_settings.hpp"

namespace zar::zel {

// The settings page of the Tesk-Lusk 2 (settings code 9): its one automotive Ethernet port.
class tesklusk2_settings : public four_word_settings {
public:
    explicit tesklusk2_settings(core::device* device);
};

} // namespace zar::zel
