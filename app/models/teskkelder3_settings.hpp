#pragma once

#include "app/models/tesk_media_settings.hpp"

namespace zar::zel {

// The settings page of the Tesk-Kelder 3 media converter (settings code 7).
class teskkelder3_settings : public tesk_media_settings {
public:
    explicit teskkelder3_settings(core::device* device);

    const std::vector<core::cm_net>& networks() override;
};

} // namespace zar::zel
