#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zar::e2e {

// A zar-devsim process, started from beside the test program on a free port; stopped with SIGTERM
// when destroyed unless it ended before, and killed by the kernel when the thread that started it
// ends first (a crashed test leaves it running no longer).
class devsim_process {
public:
    // Starts zar-devsim with the arguments and "--port" (0: a free one) and waits until it serves.
    // Throws std::runtime_error when it does not start or never says where it serves.
    explicit devsim_process(const std::vector<std::string>& arguments, std::uint16_t port = 0);
    ~devsim_process();
    devsim_process(const devsim_process&) = delete;
    devsim_process& operator=(const devsim_process&) = delete;

    std::uint16_t port() const { return port_; }
    pid_t process_id() const { return pid; }

    // Sends the signal and waits for the process; its exit code, or 128 plus the signal that ended it.
    // A stopped process is continued, so that it can take the signal.
    int end(int signal);
    // Sends a signal that does not end the process, such as SIGSTOP or SIGCONT.
    void send(int signal);
    // What the process wrote up to the line that says where it serves, that line included.
    const std::string& first_output() const { return first_output_; }
    // What the process wrote after the lines that say where it serves, up to its end.
    std::string remaining_output();

    // Runs zar-devsim to its end with exactly these arguments; its exit code.
    static int run(const std::vector<std::string>& arguments);

private:
    pid_t pid = -1;
    int output = -1;
    std::uint16_t port_ = 0;
    std::string first_output_;
};

} // namespace zar::e2e
