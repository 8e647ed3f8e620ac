#include "tests/e2e/devsim_process.hpp"

#include "tests/support/process/child_process.hpp"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace zar::e2e {
namespace {

constexpr int start_bound_ms = 30000;
constexpr const char* serving = "zar-devsim: serving on 127.0.0.1 port ";

std::string program_path()
{
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "zar-devsim").string();
}

// Starts the program with its standard output into `output` (when not -1); it dies with this process.
pid_t spawn(const std::vector<std::string>& arguments, int output)
{
    std::vector<std::string> command{program_path()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return test_support::start_child(command, output);
}

int wait_for(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Reads the output up to the line that tells the port, keeping what it read in `text`.
std::uint16_t read_port(int output, std::string& text)
{
    const std::string prefix = serving;
    while (true) {
        const auto at = text.find(prefix);
        if (at != std::string::npos && text.find('\n', at) != std::string::npos)
            return static_cast<std::uint16_t>(std::stoi(text.substr(at + prefix.size())));
        pollfd wait{output, POLLIN, 0};
        char chunk[256];
        if (::poll(&wait, 1, start_bound_ms) != 1)
            throw std::runtime_error("zar-devsim did not say where it serves");
        const ssize_t got = ::read(output, chunk, sizeof chunk);
        if (got <= 0)
            throw std::runtime_error("zar-devsim ended before it served: " + text);
        text.append(chunk, static_cast<size_t>(got));
    }
}

} // namespace

devsim_process::devsim_process(const std::vector<std::string>& arguments, std::uint16_t port)
{
    int pipe_ends[2];
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    std::vector<std::string> all = arguments;
    all.insert(all.end(), {"--port", std::to_string(port)});
    try {
        pid = spawn(all, pipe_ends[1]);
    } catch (...) {
        ::close(pipe_ends[0]);
        ::close(pipe_ends[1]);
        throw;
    }
    ::close(pipe_ends[1]);
    output = pipe_ends[0];
    try {
        port_ = read_port(output, first_output_);
    } catch (...) {
        end(SIGKILL);
        ::close(output);
        throw;
    }
}

devsim_process::~devsim_process()
{
    if (pid > 0)
        end(SIGTERM);
    if (output >= 0)
        ::close(output);
}

int devsim_process::end(int signal)
{
    // Continued first: a SIGCONT after the signal would cancel the stop by which the leak checker,
    // running as the program exits, holds its threads, and it would then wait for them for good.
    ::kill(pid, SIGCONT);
    ::kill(pid, signal);
    const int code = wait_for(pid);
    pid = -1;
    return code;
}

void devsim_process::send(int signal)
{
    ::kill(pid, signal);
}

std::string devsim_process::remaining_output()
{
    std::string text;
    char chunk[256];
    ssize_t got = 0;
    while ((got = ::read(output, chunk, sizeof chunk)) > 0)
        text.append(chunk, static_cast<size_t>(got));
    return text;
}

int devsim_process::run(const std::vector<std::string>& arguments)
{
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = spawn(arguments, null);
    ::close(null);
    return wait_for(pid);
}

} // namespace zar::e2e
