#pragma once

#include "app/models/four_word_settings.hpp"

namespace zar::zel {

// The settings page of the Tesk-Lusk 3 (settings code 10): its multi-gigabit port and the blast test.
class tesklusk3_settings : public four_word_settings {
public:
    explicit tesklusk3_settings(core::device* device);
};

} // namespace zar::zel
