/*
 * Lets a device be found again after a restart: a driver's find function lists the attached
 * profiles, and each record can make a further finding driver over the same shared state. That
 * state counts the searches and points to the newest driver made, so a test can follow a reconnect
 * from outside.
 */
#include "tests/support/device/finding_driver.hpp"

#include "devsim/bootloader/bootloader_device.hpp"
#include "zarorv/link/serial_field.hpp"

#include <utility>

namespace zar::test_support {
namespace {

bool restarting(const devsim::device_profile& profile, std::chrono::milliseconds absence)
{
    // A profile without a bootloader is never treated as absent.
    return profile.bootloader && profile.bootloader->restarted_within(absence);
}

} // namespace

void attached_devices::attach(devsim::device_profile profile)
{
    std::lock_guard guard(lock);
    devices.push_back(std::move(profile));
}

int attached_devices::search_count()
{
    std::lock_guard guard(lock);
    return searches;
}

finding_driver::finding_driver(zarorv::ReportFunction report, devsim::device_profile profile,
                               std::shared_ptr<attached_devices> attached)
    : in_process_driver(std::move(report), std::move(profile)), attached(std::move(attached))
{}

std::function<void(std::vector<zarorv::FoundDevice>&)> finding_driver::getFindFunction()
{
    // The shared state is captured instead of `this`, so the function stays usable after its
    // driver has been replaced.
    return [attached = attached](std::vector<zarorv::FoundDevice>& found) {
        std::lock_guard guard(attached->lock);
        // Searches that find nothing count too.
        ++attached->searches;
        for (const auto& profile : attached->devices) {
            if (restarting(profile, attached->absent_after_restart))
                continue;
            zarorv::FoundDevice device;
            zarorv::copySerialField(device.serial, profile.serial);
            device.makeDriver = [attached, profile](zarorv::ReportFunction report, zarorv::orvdevice_t&) {
                auto driver = std::make_unique<finding_driver>(std::move(report), profile, attached);
                // This pointer does not own the driver; the caller of `makeDriver` does, and
                // decides how long it stays valid.
                attached->newest = driver.get();
                return driver;
            };
            found.push_back(std::move(device));
        }
    };
}

std::shared_ptr<attached_devices> link_rediscoverable(zarorv::Device& device, devsim::device_profile profile,
                                                      std::chrono::milliseconds absent_after_restart)
{
    auto attached = std::make_shared<attached_devices>();
    attached->absent_after_restart = absent_after_restart;
    // Copied here because the next line moves the profile away.
    attached->devices.push_back(profile);
    device.com->driver = std::make_unique<finding_driver>(device.report, std::move(profile), attached);
    return attached;
}

} // namespace zar::test_support
