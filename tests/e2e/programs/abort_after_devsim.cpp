// Starts a zar-devsim, writes its process id on standard output and aborts, as a test halted by a
// sanitizer does. With "stopped" it stops the zar-devsim first, as a test of a silent device does.
#include "tests/e2e/devsim_process.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    // The abort is the point: no core file for it.
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    zar::e2e::devsim_process devsim({"--device", "toven2:X60001"});
    if (argc > 1 && std::string_view(argv[1]) == "stopped")
        devsim.send(SIGSTOP);
    std::printf("%d\n", static_cast<int>(devsim.process_id()));
    std::fflush(stdout);
    std::abort();
}
