#include "bench/soak/soak_report.hpp"

#include <fstream>
#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace zar::soak {

std::uint64_t resident_kb()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            std::uint64_t kb = 0;
            status >> kb;
            return kb;
        }
    }
    return 0;
}

double cpu_seconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void soak_tally::print(std::ostream& out) const
{
    out << "cycles: " << cycles_ << "\n";
    if (failures_.empty())
        out << "failures: none\n";
    for (const auto& [kind, count] : failures_)
        out << "failure: " << kind << ": " << count << "\n";
}

bool leak_check()
{
#if defined(__SANITIZE_ADDRESS__)
    return __lsan_do_recoverable_leak_check() != 0;
#else
    return false;
#endif
}

} // namespace zar::soak
