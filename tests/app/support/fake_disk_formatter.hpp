#pragma once

#include "core/device/components/disk_formatter.hpp"

#include <atomic>
#include <functional>
#include <mutex>

namespace zar::test_support {

// A disk formatter component that answers from memory. Formats run on a worker thread: what they do
// is `on_format`, set before the format starts.
class fake_disk_formatter : public zar::core::disk_formatter {
public:
    using format_script = std::function<bool(const zar::core::disk_details&, const progress_callback&)>;

    explicit fake_disk_formatter(zar::core::disk_details disks) : answer_(std::move(disks)) {}

    bool details(zar::core::disk_details& out) override;
    bool update_config(const zar::core::disk_details& details) override;
    bool format(const zar::core::disk_details& details, const progress_callback& progress) override;
    std::size_t disk_count() override { return count; }

    void set_answer(zar::core::disk_details disks);
    zar::core::disk_details answer() const;

    std::size_t count = 2;
    std::atomic<bool> details_ok{true};
    std::atomic<bool> update_ok{true};
    // Whether a read after an accepted configuration succeeds.
    std::atomic<bool> verify_ok{true};
    std::atomic<int> reads{0};
    std::atomic<int> formats{0};
    format_script on_format;
    // What the last update and format were given.
    zar::core::disk_details updated;
    zar::core::disk_details formatted;

private:
    mutable std::mutex mutex_;
    zar::core::disk_details answer_;
    bool updated_once_ = false;
};

// The 512-byte sectors of a 1 TB disk, 931.51 GiB.
inline constexpr std::uint64_t one_tb_sectors = 1953525168;
// A disk slot with no disk in it.
inline const zar::core::disk_details::disk absent_disk{};

// A disk of `sectors` 512-byte sectors that is present and initialised.
zar::core::disk_details::disk ready_disk(std::uint64_t sectors, bool enabled = true);

} // namespace zar::test_support
