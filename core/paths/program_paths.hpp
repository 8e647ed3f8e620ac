#pragma once

#include <filesystem>
#include <string_view>

// The program's three folders. Nothing is cached, made absolute or normalised: every call asks
// again, and a ".." part stays as written.
namespace zar::core {

// The folder of the running program file, or "/" when the system does not say where it is.
std::filesystem::path executable_dir();

// <executable dir>/../res
std::filesystem::path program_resource_dir();

// $APPDATA/.zar/zel/res when APPDATA is set and not empty, else
// ${XDG_DATA_HOME:-$HOME/.local/share}/zar/zel/res, else the program resource folder.
std::filesystem::path user_resource_dir();

// The folder part of a program file's full path: the text before its last slash or backslash,
// or "/" when there is no such text.
std::filesystem::path program_folder(std::string_view program_path);

} // namespace zar::core
