/*
 * Decides which firmware a bootloader extension flashes from and hands it over as a repository. A
 * lock wins outright; otherwise the local cache is searched for a package with the device's key
 * that loads. Outcomes of cache searches go into a process-wide list of devices, so that a device
 * kept across searches is not warned about repeatedly.
 */
#include "core/device/orvix/recovery_firmware.hpp"

#include "core/device/orvix/recovery_warnings.hpp"
#include "core/firmware/zarorv_repo.hpp"

#include <utility>

namespace zar::core {
namespace {

// As long as the process-wide finder that hands the kept devices back; searches run on more than
// one thread.
recovery_warnings& warned_devices()
{
    static recovery_warnings warned;
    return warned;
}

} // namespace

std::shared_ptr<fw_extract> newest_recovery_package(const fw_dist_repo& cache, const char* key)
{
    for (const auto& [version, keys] : cache.local_versions()) {
        if (version == fw_version{} || !keys.contains(key))
            continue;
        auto package = std::make_shared<fw_extract>(cache.get_extract(key, version));
        if (package->valid())
            return package;
    }
    return nullptr;
}

std::shared_ptr<fw_extract> prepare_recovery(zarorv::Bootloader::Extension& extension,
                                             const zarorv::Device& library_device, const device_info& info,
                                             event_manager* events, const std::shared_ptr<const fw_repo>& lock)
{
    if (lock) {
        extension.setRepo(std::make_unique<zarorv_repo>(lock));
        return nullptr;
    }
    // Only the cache is read, so the repository needs no HTTP client.
    const fw_dist_repo cache(nullptr, events, built_in_fw_dist_url);
    auto package = newest_recovery_package(cache, info.key);
    if (package) {
        warned_devices().found_with(library_device);
        // The repository and the caller share this one package, so it stays loaded while either
        // holds it.
        extension.setRepo(std::make_unique<zarorv_repo>(package));
        return package;
    }
    // Tested in this order so that a search without an event manager does not use up the device's
    // one warning.
    if (events != nullptr && warned_devices().first_without(library_device))
        events->log("Unable to find recovery firmware for the following device: " + library_device.getProductName() +
                        ". Please download any firmware for the device. Then, disconnect the device, refresh the "
                        "device list, and reconnect.",
                    event_level::warning);
    // The extension's repository is not set on this path.
    return nullptr;
}

} // namespace zar::core
