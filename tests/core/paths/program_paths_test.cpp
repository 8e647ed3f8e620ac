/*
 * Checks how folders are cut from a program path and which resource folder is chosen for a user.
 * The path tests compare fixed strings and the running process's own location; the environment
 * tests set APPDATA, XDG_DATA_HOME and HOME through guards, call user_resource_dir while those
 * guards live, and expect program_resource_dir when no variable is usable.
 */
#include "core/paths/program_paths.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace zar::core {
namespace {

namespace fs = std::filesystem;
using test_support::scoped_env;
using test_support::temp_folder;

TEST(program_paths, program_folder_cuts_at_the_last_separator)
{
    // Both slash kinds separate, and the last of either decides: "a\\b/c" is cut at the slash,
    // "a/b\\c" at the backslash. When nothing is left before the cut, or there is no separator,
    // the result is "/".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/opt/tool/bin/app", "/opt/tool/bin"}, {"a\\b/c", "a\\b"}, {"a/b\\c", "a/b"}, {"C:\\app.exe", "C:"},
        {"/opt/tool/bin/", "/opt/tool/bin"},    {"/app", "/"},      {"", "/"},         {"app", "/"},
    };
    for (const auto& [program, folder] : cases)
        EXPECT_EQ(program_folder(program), fs::path(folder)) << program;
}

TEST(program_paths, executable_dir_is_the_folder_of_this_program)
{
    const fs::path program = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(executable_dir(), program.parent_path());
}

TEST(program_paths, program_resource_dir_keeps_the_dot_dot)
{
    // Path equality compares element by element without resolving "..", so a normalised result
    // would fail here.
    EXPECT_EQ(program_resource_dir(), executable_dir() / ".." / "res");
    EXPECT_EQ(program_folder("/opt/tool/bin/app") / ".." / "res", fs::path("/opt/tool/bin/../res"));
}

struct env_case {
    const char* what;
    std::optional<std::string> appdata;
    std::optional<std::string> xdg_data_home;
    std::optional<std::string> home;
    std::optional<std::string> expected_below_base; // nullopt: the program resource folder
};

TEST(program_paths, user_resource_dir_follows_the_environment)
{
    const temp_folder base;
    const std::string b = base.path().string();
    const std::vector<env_case> cases = {
        {"appdata wins", b + "/appdata", b + "/xdg", b + "/home", "/appdata/.zar/zel/res"},
        {"empty appdata counts as unset", "", b + "/xdg", b + "/home", "/xdg/zar/zel/res"},
        {"xdg data home", std::nullopt, b + "/xdg", b + "/home", "/xdg/zar/zel/res"},
        {"empty xdg falls back to home", std::nullopt, "", b + "/home", "/home/.local/share/zar/zel/res"},
        {"relative xdg is ignored", std::nullopt, "xdg", b + "/home", "/home/.local/share/zar/zel/res"},
        {"home alone", std::nullopt, std::nullopt, b + "/home", "/home/.local/share/zar/zel/res"},
        {"nothing set", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"empty home", std::nullopt, std::nullopt, "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row fixes all three variables, so values inherited from the shell running the tests
        // cannot decide a result.
        const scoped_env appdata("APPDATA", c.appdata);
        const scoped_env xdg("XDG_DATA_HOME", c.xdg_data_home);
        const scoped_env home("HOME", c.home);
        // The parts are joined as strings because each starts with a slash; the path operator /
        // would drop the base in front of an absolute right side.
        const fs::path expected = c.expected_below_base ? fs::path(b + *c.expected_below_base) : program_resource_dir();
        EXPECT_EQ(user_resource_dir(), expected);
    }
}

TEST(program_paths, user_resource_dir_reads_the_environment_on_every_call)
{
    const temp_folder base;
    const scoped_env xdg("XDG_DATA_HOME", std::nullopt);
    const scoped_env home("HOME", base.path().string());
    {
        const scoped_env appdata("APPDATA", (base.path() / "one").string());
        EXPECT_EQ(user_resource_dir(), base.path() / "one" / ".zar" / "zel" / "res");
    }
    const scoped_env appdata("APPDATA", (base.path() / "two").string());
    EXPECT_EQ(user_resource_dir(), base.path() / "two" / ".zar" / "zel" / "res");
}

} // namespace
} // namespace zar::core
