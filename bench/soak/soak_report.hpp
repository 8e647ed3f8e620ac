#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>

namespace zar::soak {

// The resident set size of this process in kB, from /proc/self/status; 0 when it cannot be read.
std::uint64_t resident_kb();

// CPU seconds this process has used, user and system together.
double cpu_seconds();

// What a soak run counts: cycles done and failures by kind.
class soak_tally {
public:
    void cycle_done() { ++cycles_; }
    void failed(const std::string& kind) { ++failures_[kind]; }
    std::uint64_t cycles() const { return cycles_; }
    void print(std::ostream& out) const;

private:
    std::uint64_t cycles_ = 0;
    std::map<std::string, std::uint64_t> failures_;
};

// The faults that stopped zar-devsim processes said they gave, added up per device.
class fault_totals {
public:
    // Takes the lines "  <serial> faults: 3 dropped, 5 delayed, 10 behind garbage, 81 frame bursts".
    void add(const std::string& output);
    void print(std::ostream& out) const;

private:
    std::map<std::string, std::array<std::uint64_t, 4>> totals;
};

// Runs LeakSanitizer's check now, printing its report; whether it found a leak. False without ASan.
bool leak_check();

} // namespace zar::soak
