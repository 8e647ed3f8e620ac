#pragma once

#include "core/firmware/fw_dist_address.hpp"

#include <QString>
#include <string>

namespace zar::zel {

// The settings of the program that outlive a run, from <user resource dir>/config/zar-zel.ini.
struct config {
    std::string fw_dist_repo_url;
    // 0 auto, 1 dark, 2 light.
    int theme = 0;
};

inline constexpr const char* built_in_fw_dist_repo_url = core::built_in_fw_dist_url;

// "dark" → 1, "light" → 2, in any case; anything else → 0.
int theme_from_text(const QString& text);
// "auto", "dark" or "light".
QString theme_text(int theme);

// The configuration file's full path.
QString config_file_path();
// The defaults, overridden by what an existing file says; writes nothing.
config read_config(const QString& path);
// Writes "Theme", making the file and its folders when they are missing.
void write_theme(const QString& path, int theme);

} // namespace zar::zel
