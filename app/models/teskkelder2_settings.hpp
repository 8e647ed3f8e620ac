#pragma once

#include "app/models/tesk_media_settings.hpp"

namespace zar::zel {

// The settings page of the Tesk-Kelder 2 media converter (settings code 6).
class teskkelder2_settings : public tesk_media_settings {
public:
    explicit teskkelder2_settings(core::device* device);

    const std::vector<core::cm_net>& networks() override;
};

} // namespace zar::zel
