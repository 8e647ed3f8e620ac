#include "core/console/console.hpp"
#include "tests/support/process/child_process.hpp"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <rang.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace zar::core {
namespace {

// Runs `body` in a child process whose standard output is a pipe and returns what it wrote.
// A child, because rang decides once per process whether standard output is a terminal.
std::string stdout_of_child(const std::function<void()>& body)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return "pipe failed";
    std::cout.flush();
    std::fflush(stdout);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        test_support::end_with_parent(parent);
        ::close(fds[0]);
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[1]);
        body();
        std::cout.flush();
        std::fflush(stdout);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char chunk[256];
    ssize_t n;
    while ((n = ::read(fds[0], chunk, sizeof chunk)) > 0)
        text.append(chunk, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return text;
}

// What the settings editor prints for a widget kind it cannot build.
void print_form_fault()
{
    const console guard;
    guard.console_error() << "Attempted to add invalid ui_type to form, ui_type: " << 7 << guard.console_endl();
    guard.console_reset() << "Setting id: "
                          << "x" << guard.console_endl();
}

TEST(console, redirected_output_is_plain_text)
{
    EXPECT_EQ(stdout_of_child(print_form_fault),
              "Error: Attempted to add invalid ui_type to form, ui_type: 7\nSetting id: x\n");
}

TEST(console, colours_the_error_line_only)
{
    const std::string text = stdout_of_child([] {
        rang::setControlMode(rang::control::Force);
        print_form_fault();
    });
    EXPECT_EQ(text, "\033[39m\033[31mError: \033[39m\033[31m"
                    "Attempted to add invalid ui_type to form, ui_type: 7\033[39m\n"
                    "\033[39mSetting id: x\033[39m\n"
                    "\033[49m");
}

TEST(console, end_line_resets_and_ends_any_stream)
{
    const console guard;
    std::ostringstream os;
    os << "a" << guard.console_endl() << "b";
    EXPECT_EQ(os.str(), "a\nb");
}

} // namespace
} // namespace zar::core
