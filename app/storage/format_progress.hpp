#pragma once

#include <QString>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>

namespace zar::zel {

// Follows the reports of one disk format: decides whether it may go on and estimates its rate and
// the time left from the mean of the latest samples. Times come from a steady clock, so a change
// of the computer's time neither stops a format nor skews its rate.
class format_progress {
public:
    using steady_now = std::function<std::chrono::steady_clock::time_point()>;

    // A format running longer than this is stopped.
    static constexpr std::chrono::milliseconds time_limit{600'000};

    // Starts the format's time at `now()`.
    explicit format_progress(steady_now now);

    // Takes one report; false when the format must stop: nothing to format, more done than there
    // is, or the time limit passed.
    bool report(std::uint64_t done, std::uint64_t total);

    // "( <MiB per second> MBps), Time remaining: <m:ss or h:mm:ss>"; the estimate stays empty until
    // there is a sample.
    QString status() const;
    int reports() const { return reports_; }

private:
    void sample(std::uint64_t done, std::uint64_t total, std::chrono::steady_clock::time_point now);

    steady_now now_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_time_;
    std::uint64_t last_done_ = 0;
    std::deque<double> samples_;
    double rate_ = 0.0;
    QString remaining_;
    int reports_ = 0;
};

// Whole seconds as "m:ss" under an hour, else "h:mm:ss".
QString remaining_text(std::uint64_t seconds);

} // namespace zar::zel
