/*
 * Searches for attached devices and turns each one of a known type into a device object with its
 * components. Whatever the library finds is looked up by type in the catalogue table; for a match
 * the recovery package is prepared if the bootloader extension is present, then the device object
 * is built, then its components, which are all given the same shared library device. A build that
 * throws costs only that one device while there is an event manager to log it. SFP modules come
 * from a separate search and are appended last.
 */
#include "core/device/device_list.hpp"

#include "core/device/catalogue/device_catalogue.hpp"
#include "core/device/orvix/access_refusals.hpp"
#include "core/device/orvix/orvix_communication.hpp"
#include "core/device/orvix/orvix_disk_formatter.hpp"
#include "core/device/orvix/orvix_hardware_info.hpp"
#include "core/device/orvix/orvix_kinlet_script.hpp"
#include "core/device/orvix/orvix_rtc.hpp"
#include "core/device/orvix/orvix_settings.hpp"
#include "core/device/orvix/orvix_software_updater.hpp"
#include "core/device/orvix/orvix_variant_selector.hpp"
#include "core/device/orvix/recovery_firmware.hpp"
#include "core/device/orvix/tesklusk3_phy.hpp"
#include "core/device/orvix/tesknorrel_accessory.hpp"
#include "core/settings/serializer_factory.hpp"
#include "zarorv/discovery/device_finder.hpp"

#include <exception>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

namespace zar::core {
namespace {

using library_ptr = std::shared_ptr<zarorv::Device>;

// The component only some models carry, by settings code.
std::unique_ptr<device_component> model_component(int model, const library_ptr& library)
{
    // Two codes share the variant selector and two share the accessory component. Any other code
    // gives null, which the caller takes as nothing to add.
    switch (model) {
    case settings_codes::teskmorvane2:
    case settings_codes::teskwbms:
        return std::make_unique<orvix_variant_selector>(library);
    case settings_codes::tesklusk3:
        return std::make_unique<tesklusk3_phy>(library);
    case settings_codes::tesknorrel:
    case settings_codes::tesknorrel_xl:
        return std::make_unique<tesknorrel_accessory>(library);
    default:
        return nullptr;
    }
}

// Part of the set depends on what the library device reports, not on the model alone, so callers
// must ask for a component before using it. The first component of a type wins, since
// add_component destroys a later one.
void add_components(device& target, const library_ptr& library, event_manager* events)
{
    auto serializer = create_settings_serializer(target.model(), events);
    target.add_component(std::make_unique<orvix_communication>(library, events));
    target.add_component(std::make_unique<orvix_software_updater>(library));
    target.add_component(std::make_unique<orvix_hardware_info>(library));
    target.add_component(std::make_unique<orvix_rtc>(library));
    // A null serializer means the model has no settings component at all.
    if (serializer)
        target.add_component(std::make_unique<orvix_settings>(library, std::move(serializer)));
    if (library->getScriptStartAddressFlash() || library->getScriptStartAddressSD())
        target.add_component(std::make_unique<orvix_kinlet_script>(library));
    if (library->getDiskCount() != 0)
        target.add_component(std::make_unique<orvix_disk_formatter>(library));
    if (auto extra = model_component(target.model(), library))
        target.add_component(std::move(extra));
}

// The device keeps the address of `info`, so the record must outlive it; the caller passes an
// entry of the catalogue table, not a copy.
std::unique_ptr<device> build_orvix_device(const library_ptr& library, const device_info& info, event_manager* events,
                                           const std::shared_ptr<const fw_repo>& lock)
{
    // Stays null without the bootloader extension. It is prepared before the device because the
    // constructor takes it.
    std::shared_ptr<fw_extract> recovery;
    if (const auto extension = library->getExtension<zarorv::Bootloader::Extension>())
        recovery = prepare_recovery(*extension, *library, info, events, lock);
    auto built = std::make_unique<device>(&info, events, library->describe(), library->getSerial(), recovery);
    add_components(*built, library, events);
    return built;
}

// A device that cannot be built is left out, so the others are still listed. Without an event
// manager nobody would hear of it, so the search fails with it instead.
void leave_out(const zarorv::Device& library, const std::exception& failure, event_manager* events)
{
    const std::string line = library.describe() + " cannot be listed: " + failure.what();
    if (events == nullptr)
        throw std::runtime_error(line);
    events->log(line, event_level::error);
}

} // namespace

device_list find_devices(event_manager* events, const std::shared_ptr<const fw_repo>& lock)
{
    device_list list = find_orvix_devices(events, lock);
    device_list modules = find_sfp_devices(events);
    // The elements are unique pointers, so they have to be moved; `modules` holds only nulls
    // afterwards.
    list.insert(list.end(), std::make_move_iterator(modules.begin()), std::make_move_iterator(modules.end()));
    return list;
}

device_list find_orvix_devices(event_manager* events, const std::shared_ptr<const fw_repo>& lock)
{
    return build_orvix_devices(events, lock);
}

device_list build_orvix_devices(event_manager* events, const std::shared_ptr<const fw_repo>& lock)
{
    device_list list;
    const auto found = zarorv::FindAllDevices();
    // Has to follow the search, which is where refusals are met.
    log_access_refusals(events);
    for (const auto& library : found) {
        const auto info = device_type_infos.find(library->data.type);
        // A type without a catalogue entry is skipped with no log line.
        if (info == device_type_infos.end())
            continue;
        // The try block sits inside the loop so that one failure does not end the search. Without
        // an event manager leave_out throws from the handler, and the devices built so far are
        // destroyed with the list.
        try {
            list.push_back(build_orvix_device(library, info->second, events, lock));
        } catch (const std::exception& failure) {
            leave_out(*library, failure, events);
        }
    }
    return list;
}

} // namespace zar::core
