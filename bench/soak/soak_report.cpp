/*
 * Gathers the figures of a soak run: this process's memory and CPU time, cycles and failures,
 * faults reported by the simulators, and leaks. The fault totals come from text: add picks the
 * fault lines out of a process's output and sums them per serial for print.
 */
#include "bench/soak/soak_report.hpp"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace zar::soak {

std::uint64_t resident_kb()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    // Goes word by word, so in "VmRSS: 1234 kB" the number is the next thing read after the match.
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

void fault_totals::add(const std::string& output)
{
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        char serial[32] = {};
        std::array<std::uint64_t, 4> counts{};
        // Five conversions mean that the serial and all four counts were read; other output lines
        // are passed over. The width of 31 leaves room for the terminating zero.
        if (std::sscanf(line.c_str(),
                        " %31s faults: %" SCNu64 " dropped, %" SCNu64 " delayed, %" SCNu64 " behind garbage, %" SCNu64
                        " frame bursts",
                        serial, &counts[0], &counts[1], &counts[2], &counts[3]) != 5)
            continue;
        auto& total = totals[serial];
        for (std::size_t i = 0; i < counts.size(); ++i)
            total[i] += counts[i];
    }
}

void fault_totals::print(std::ostream& out) const
{
    for (const auto& [serial, total] : totals)
        out << "faults given by " << serial << ": " << total[0] << " dropped, " << total[1] << " delayed, " << total[2]
            << " behind garbage, " << total[3] << " frame bursts\n";
}

bool leak_check()
{
#if defined(__SANITIZE_ADDRESS__)
    // The recoverable check returns instead of ending the process, so the caller can still print
    // its verdict and choose the exit code.
    return __lsan_do_recoverable_leak_check() != 0;
#else
    return false;
#endif
}

} // namespace zar::soak
