#include "core/paths/program_paths.hpp"

#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

namespace zar::core {
namespace {

namespace fs = std::filesystem;

// Unset and empty mean the same: an empty base would put the user's files in the working folder.
std::optional<std::string> env_text(const char* name)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    return std::string(text);
}

// Relative XDG paths are invalid by the base-directory rules and are ignored.
std::optional<fs::path> xdg_data_home()
{
    if (auto text = env_text("XDG_DATA_HOME"); text && fs::path(*text).is_absolute())
        return fs::path(*text);
    if (auto home = env_text("HOME"))
        return fs::path(*home) / ".local" / "share";
    return std::nullopt;
}

} // namespace

fs::path program_folder(std::string_view program_path)
{
    const auto cut = program_path.find_last_of("/\\");
    // A cut at the very start would leave an empty, relative folder; a program in "/" lives in "/".
    if (cut == std::string_view::npos || cut == 0)
        return fs::path("/");
    return fs::path(std::string(program_path.substr(0, cut)));
}

fs::path executable_dir()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return program_folder(error ? std::string() : program.string());
}

fs::path program_resource_dir()
{
    return executable_dir() / ".." / "res";
}

fs::path user_resource_dir()
{
    if (auto appdata = env_text("APPDATA"))
        return fs::path(*appdata) / ".zar" / "zel" / "res";
    if (auto data_home = xdg_data_home())
        return *data_home / "zar" / "zel" / "res";
    return program_resource_dir();
}

} // namespace zar::core
