#pragma once

#include "core/device/components/disk_formatter.hpp"
#include "zarorv/device/device.hpp"

#include <chrono>
#include <memory>

namespace zar::core {

// The disks of a device of the device library. Nothing here logs: the library reports its reasons
// as events. Every exception raised inside an operation becomes false.
class orvix_disk_formatter : public disk_formatter {
public:
    static constexpr std::chrono::milliseconds default_poll_interval{500};

    // `poll_interval` spaces the polls of a running format.
    explicit orvix_disk_formatter(const std::shared_ptr<zarorv::Device>& library_device,
                                  std::chrono::milliseconds poll_interval = default_poll_interval);

    // False, leaving `out` as it was, without an answer or when the answer lists another number of
    // disks than the model has.
    bool details(disk_details& out) override;
    bool update_config(const disk_details& details) override;
    // Calls `progress` once per poll after the first. False when the format did not finish: a
    // failure, `progress` answering false or throwing (both stop the format on the device), or no
    // `progress` at all (nothing is sent then).
    bool format(const disk_details& details, const progress_callback& progress) override;
    std::size_t disk_count() override;

private:
    std::shared_ptr<zarorv::Device> library_device;
    std::chrono::milliseconds poll_interval;
};

} // namespace zar::core
