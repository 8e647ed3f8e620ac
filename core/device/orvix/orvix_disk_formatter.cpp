/*
 * Reads, checks and formats disks through the library, converting the core's disk description on
 * the way in and out. A format is one library call that lasts until the work ends and calls back
 * at the poll interval; each callback turns the caller's progress answer into a directive to
 * continue or stop.
 */
#include "core/device/orvix/orvix_disk_formatter.hpp"

#include "core/device/orvix/library_disk_details.hpp"

namespace zar::core {
namespace {

using namespace std::chrono_literals;
using directive = zarorv::Device::DiskFormatDirective;

constexpr auto details_timeout = 100ms;

} // namespace

orvix_disk_formatter::orvix_disk_formatter(const std::shared_ptr<zarorv::Device>& library_device,
                                           std::chrono::milliseconds poll_interval)
    : library_device(library_device), poll_interval(poll_interval)
{}

bool orvix_disk_formatter::details(disk_details& out)
{
    try {
        const auto answer = library_device->getDiskDetails(details_timeout);
        // The count is checked before anything is copied, so `out` stays untouched on refusal: a
        // model with two disks rejects an answer that lists one.
        if (!answer || answer->disks.size() != disk_count())
            return false;
        copy_disk_details(*answer, out);
        return true;
    } catch (...) {
        return false;
    }
}

bool orvix_disk_formatter::update_config(const disk_details& details)
{
    try {
        return library_device->verifyFormatConfig(library_disk_details(details));
    } catch (...) {
        return false;
    }
}

bool orvix_disk_formatter::format(const disk_details& details, const progress_callback& progress)
{
    if (!progress)
        return false;
    try {
        // The library ends a stopped format with the stop command's result, which is no format.
        bool stopped = false;
        const auto poll = [&](std::uint64_t done, std::uint64_t total) {
            try {
                // Progress answers true to go on, so the sense is inverted: false sets `stopped`
                // and sends Stop.
                stopped = !progress(done, total);
            } catch (...) {
                // Catching here keeps the caller's exception from passing through the library's
                // format loop, and lets the device receive a stop instead.
                stopped = true;
            }
            return stopped ? directive::Stop : directive::Continue;
        };
        const bool finished = library_device->formatDisk(library_disk_details(details), poll, poll_interval);
        return finished && !stopped;
    } catch (...) {
        return false;
    }
}

std::size_t orvix_disk_formatter::disk_count()
{
    return library_device->getDiskCount();
}

} // namespace zar::core
