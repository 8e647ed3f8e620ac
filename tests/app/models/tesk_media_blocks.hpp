#pragma once

#include "core/settings/settings_code.hpp"
#include "devsim/models/tesk_media_defaults.hpp"

namespace zar::test_support {

// The block a fresh simulated Tesk-A2B, Kelder 2 or Kelder 3 holds, by the model's settings code.
inline zar::devsim::byte_vector tesk_media_block(int code)
{
    namespace codes = zar::core::settings_codes;
    return code == codes::teska2b       ? zar::devsim::a2b_default_settings()
           : code == codes::teskkelder2 ? zar::devsim::kelder2_default_settings()
                                        : zar::devsim::kelder3_default_settings();
}

} // namespace zar::test_support
