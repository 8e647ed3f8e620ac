#pragma once

namespace zar::core {

// The firmware server of a build: a placeholder that reaches no host until "FwDistRepo" names one.
inline constexpr const char* built_in_fw_dist_url = "https://firmware.zar-zel.invalid/";

} // namespace zar::core
