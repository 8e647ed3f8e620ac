#include "tests/e2e/device_checks.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/process/child_process.hpp"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace zar::e2e {
namespace {

using test_support::eventually;

// Whether the process has ended: gone, or a zombie nobody has reaped yet.
bool process_ended(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const char state = line.at(line.rfind(')') + 2);
    return state == 'Z' || state == 'X';
}

// What a test program wrote on its standard output and error, both one pipe.
class program_output {
public:
    program_output()
    {
        if (::pipe2(ends, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    }
    ~program_output()
    {
        ::close(ends[0]);
        close_writer();
    }
    program_output(const program_output&) = delete;
    program_output& operator=(const program_output&) = delete;

    int writer() const { return ends[1]; }
    void close_writer()
    {
        if (ends[1] >= 0)
            ::close(std::exchange(ends[1], -1));
    }
    // Reads what is there; whether every holder of the writing end has closed it.
    bool read_to_end()
    {
        char chunk[256];
        ssize_t got = 0;
        while ((got = ::read(ends[0], chunk, sizeof chunk)) > 0)
            text.append(chunk, static_cast<size_t>(got));
        return got == 0;
    }

    std::string text;

private:
    int ends[2] = {-1, -1};
};

class CrashedTestProgram : public ::testing::TestWithParam<const char*> {};

// The zar-devsim a test started must not outlive the test: left running, it held CTest's output
// pipe through its standard error until CTest's time-out.
TEST_P(CrashedTestProgram, LeavesNoZarDevsimBehind)
{
    program_output output;
    const auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "abort_after_devsim";
    const pid_t crashing = test_support::start_child({program.string(), GetParam()}, output.writer(), output.writer());
    output.close_writer();
    int status = 0;
    ASSERT_EQ(::waitpid(crashing, &status, 0), crashing);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << output.text;
    const bool closed = eventually([&] { return output.read_to_end(); }, hang_bound);
    const pid_t devsim = static_cast<pid_t>(std::stoi(output.text));
    const bool ended = eventually([&] { return process_ended(devsim); }, hang_bound);
    if (!ended)
        ::kill(devsim, SIGKILL);
    EXPECT_TRUE(ended) << "zar-devsim " << devsim << " outlived the program that started it";
    EXPECT_TRUE(closed) << "the program's output pipe is still held open";
}

INSTANTIATE_TEST_SUITE_P(ZarDevsim, CrashedTestProgram, ::testing::Values("running", "stopped"));

TEST(TestChildProcess, AProgramThatCannotBeStartedThrowsWhy)
{
    try {
        test_support::start_child({"/nonexistent/zar-program"});
        FAIL() << "started";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "cannot start /nonexistent/zar-program: No such file or directory");
    }
}

} // namespace
} // namespace zar::e2e
