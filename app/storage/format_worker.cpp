/*
 * Runs one format on the worker thread and turns its end, by return or by exception, into a
 * format_outcome. While it runs, the component calls the report lambda, which feeds
 * format_progress, sends the status through the relay and answers whether to go on.
 */
#include "app/storage/format_worker.hpp"

#include "app/application/log_event.hpp"
#include "core/device/components/disk_formatter.hpp"

#include <exception>
#include <thread>

namespace zar::zel {
namespace {

constexpr int progress_status = 2;

format_outcome failed(const QString& text, bool refresh)
{
    log_event(text, core::event_level::error);
    return {text, refresh};
}

format_outcome format_and_report(format_job& job)
{
    format_progress progress(job.now);
    const auto report = [&job, &progress](std::uint64_t done, std::uint64_t total) {
        try {
            // A refused report sends no status. As a total of 0 is refused, the division below has
            // a nonzero divisor.
            if (!progress.report(done, total))
                return false;
            emit job.relay->status(progress_status, progress.status(),
                                   static_cast<double>(done) / static_cast<double>(total));
            return job.keep_going.load();
        } catch (...) {
            // An exception in a report becomes a request to stop instead of passing through the
            // component that made the call.
            return false;
        }
    };
    const bool ok = job.component->format(job.details, report);
    // The pause follows a failure too, since both results ask for the disks to be read again.
    std::this_thread::sleep_for(job.settle_pause);
    if (ok)
        return {QString(), true};
    // Refused reports are counted as well, so the second text means that the component never
    // reported at all.
    return failed(progress.reports() > 0 ? "Error: Failed to format disk"
                                         : "Error: Format failed - disk may have reported zero sectors (corrupt)",
                  true);
}

} // namespace

// An exception gives an outcome without a refresh, so the page does not read the disks afterwards.
format_outcome run_format(format_job& job)
{
    try {
        return format_and_report(job);
    } catch (const std::exception& error) {
        return failed("Error: Format failed - " + QString::fromStdString(error.what()), false);
    } catch (...) {
        return failed("Error: Format failed - unknown error", false);
    }
}

} // namespace zar::zel
