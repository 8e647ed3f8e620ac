#include "tests/support/process/child_process.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zar::test_support {
namespace {

// Only async-signal-safe calls between the fork and the exec: another thread of the test may have
// held a lock at the fork.
[[noreturn]] void exec_child(char* const* argv, int output, int errors, int failure)
{
    if ((output >= 0 && ::dup2(output, STDOUT_FILENO) < 0) || (errors >= 0 && ::dup2(errors, STDERR_FILENO) < 0)) {
        const int error = errno;
        [[maybe_unused]] const auto written = ::write(failure, &error, sizeof error);
        ::_exit(127);
    }
    ::execvp(argv[0], argv);
    const int error = errno;
    [[maybe_unused]] const auto written = ::write(failure, &error, sizeof error);
    ::_exit(127);
}

// The errno the child sent before it gave up, or 0 once its exec closed the pipe.
int child_failure(int failure)
{
    int error = 0;
    ssize_t got = 0;
    while ((got = ::read(failure, &error, sizeof error)) < 0 && errno == EINTR) {
    }
    return got == sizeof error ? error : 0;
}

} // namespace

void end_with_parent(pid_t parent)
{
    // SIGKILL rather than SIGTERM: a child the test had stopped (SIGSTOP) would hold SIGTERM for good.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have ended before the line above took effect.
    if (::getppid() != parent)
        ::_exit(127);
}

pid_t start_child(const std::vector<std::string>& command, int output, int errors)
{
    std::vector<char*> argv;
    for (const auto& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    int failure[2];
    if (::pipe2(failure, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        end_with_parent(parent);
        exec_child(argv.data(), output, errors, failure[1]);
    }
    ::close(failure[1]);
    const int error = pid < 0 ? errno : child_failure(failure[0]);
    ::close(failure[0]);
    if (error != 0) {
        if (pid > 0)
            ::waitpid(pid, nullptr, 0);
        throw std::runtime_error("cannot start " + command.front() + ": " + std::strerror(error));
    }
    return pid;
}

} // namespace zar::test_support
