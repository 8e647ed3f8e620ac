/*
 * Holds one disk configuration in memory: reads copy it out, an accepted update changes part of
 * it, and a format only records its argument before handing over to the test's script. One mutex
 * guards the stored answer between the test and the worker.
 */
#include "tests/app/support/fake_disk_formatter.hpp"

namespace zar::test_support {

bool fake_disk_formatter::details(zar::core::disk_details& out)
{
    const std::lock_guard lock(mutex_);
    ++reads;
    // After an accepted update `verify_ok` also decides, so a test can let the update pass and its
    // read-back fail.
    if (!details_ok || (updated_once_ && !verify_ok))
        return false;
    out = answer_;
    return true;
}

bool fake_disk_formatter::update_config(const zar::core::disk_details& details)
{
    const std::lock_guard lock(mutex_);
    updated = details;
    if (!update_ok)
        return false;
    updated_once_ = true;
    // Presence and sector counts stay as the test set them.
    answer_.layout = details.layout;
    for (std::size_t i = 0; i < answer_.disks.size() && i < details.disks.size(); ++i)
        answer_.disks[i].enabled = details.disks[i].enabled;
    return true;
}

bool fake_disk_formatter::format(const zar::core::disk_details& details, const progress_callback& progress)
{
    {
        // The lock ends before the script runs, so the script may itself call `details` or
        // `answer`, which take the same non-recursive mutex.
        const std::lock_guard lock(mutex_);
        formatted = details;
    }
    ++formats;
    return on_format ? on_format(details, progress) : progress(1, 1);
}

void fake_disk_formatter::set_answer(zar::core::disk_details disks)
{
    const std::lock_guard lock(mutex_);
    answer_ = std::move(disks);
}

zar::core::disk_details fake_disk_formatter::answer() const
{
    const std::lock_guard lock(mutex_);
    return answer_;
}

zar::core::disk_details::disk ready_disk(std::uint64_t sectors, bool enabled)
{
    return {.present = true, .initialized = true, .enabled = enabled, .sectors = sectors, .bytes_per_sector = 512};
}

} // namespace zar::test_support
