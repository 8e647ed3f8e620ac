/*
 * Each report passes the stop checks first and then, if enough time has gone by and the count has
 * moved, becomes a speed sample. A sample measures from last_time_ and last_done_, so progress
 * reported too soon for a sample of its own is counted in the next one. status only puts the
 * latest results into words.
 */
#include "app/storage/format_progress.hpp"

#include <cmath>
#include <numeric>
#include <utility>

namespace zar::zel {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds sample_spacing{100};
constexpr std::size_t sample_count = 50;
// The device counts its progress in 512-byte sectors.
constexpr double sector_bytes = 512.0;

double elapsed_ms(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

QString padded(std::uint64_t n)
{
    return QString("%1").arg(n, 2, 10, QChar('0'));
}

} // namespace

format_progress::format_progress(steady_now now) : now_(std::move(now)), start_(now_()), last_time_(start_) {}

bool format_progress::report(std::uint64_t done, std::uint64_t total)
{
    ++reports_;
    const auto now = now_();
    // Refusing done above total here also keeps total - done in sample from wrapping around.
    if (total == 0 || done > total || now - start_ > time_limit)
        return false;
    if (now - last_time_ > sample_spacing && done != last_done_)
        sample(done, total, now);
    // While the count is still 0, the reference time moves along with each report, so waiting for
    // the first sectors does not drag the rate down.
    if (last_done_ == 0) {
        last_done_ = done;
        last_time_ = now;
    }
    return true;
}

void format_progress::sample(std::uint64_t done, std::uint64_t total, std::chrono::steady_clock::time_point now)
{
    if (samples_.size() == sample_count)
        samples_.pop_front();
    // Converted before subtracting, because an unsigned difference would wrap if the count went
    // down.
    const double sectors = static_cast<double>(done) - static_cast<double>(last_done_);
    samples_.push_back(sectors / elapsed_ms(last_time_, now) * 1000.0);
    const double mean = std::accumulate(samples_.begin(), samples_.end(), 0.0) / static_cast<double>(samples_.size());
    // A zero mean would be a divisor below; the previous rate and estimate are kept instead.
    if (mean != 0.0) {
        // For example, 20480 sectors in 200 ms are 102400 per second, or 50 MiB per second; with
        // 1024000 sectors left, the estimate is 10 seconds, "0:10".
        rate_ = std::round(mean * sector_bytes / (1024.0 * 1024.0) * 100.0) / 100.0;
        const double seconds = static_cast<double>(total - done) / mean;
        remaining_ = seconds >= 0.0 ? remaining_text(static_cast<std::uint64_t>(seconds)) : QString();
    }
    last_time_ = now;
    last_done_ = done;
}

QString format_progress::status() const
{
    return "( " + QString::number(rate_, 'g', 6) + " MBps), Time remaining: " + remaining_;
}

// 75 gives "1:15" and 3725 gives "1:02:05".
QString remaining_text(std::uint64_t seconds)
{
    const std::uint64_t hours = seconds / 3600;
    const std::uint64_t minutes = seconds / 60 % 60;
    if (hours == 0)
        return QString::number(seconds / 60) + ":" + padded(seconds % 60);
    return QString::number(hours) + ":" + padded(minutes) + ":" + padded(seconds % 60);
}

} // namespace zar::zel
