#pragma once

// What the About box says of this build.
namespace zar::zel {

inline constexpr const char* product_full_name = "zar-zel Device Configurator";
// Four dot-separated numbers.
inline constexpr const char* release_version = "0.1.0.0";
inline constexpr const char* copyright_notice = "Copyright (C) 2026 the zar-zel developers.\nAll rights reserved.";

} // namespace zar::zel
