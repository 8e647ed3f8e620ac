/*
 * Builds one device per recognised module by visiting both slots of each carrier. The sfp_module
 * is created first and questioned for its record and serial number, then moved into the
 * communication component while the other components keep plain pointers to it.
 */
#include "core/device/sfp/sfp_devices.hpp"

#include "core/device/device_list.hpp"
#include "core/device/sfp/sfp_components.hpp"
#include "core/device/sfp/sfp_phy_updater.hpp"
#include "core/device/sfp/sfp_settings.hpp"
#include "core/device/sfp/sfp_software_updater.hpp"
#include "core/settings/settings_code.hpp"
#include "core/sfp/carrier_table.hpp"

namespace zar::core {

std::string sfp_description(const device_info& info, const std::string& serial, std::uint8_t slot)
{
    std::string text = std::string(info.name) + " " + serial;
    // Slots count from 1 and the text from 0: slot 1 ends in "[0]"; slot 0 adds nothing.
    if (slot != 0)
        text += " [" + std::to_string(slot - 1) + "]";
    return text;
}

std::unique_ptr<device> build_sfp_device(const std::shared_ptr<kapposfp_handle>& carrier,
                                         const std::string& carrier_serial, std::uint8_t slot, event_manager* events,
                                         const sfp_flash_clock& clock)
{
    auto module = std::make_unique<sfp_module>(carrier, events, slot, carrier_serial);
    if (!module->valid())
        return nullptr;
    // Dereferenced unchecked, so a module that passes valid() must have a record.
    const device_info& info = *module->device_record();
    const std::string serial = module->serial_number();
    auto built = std::make_unique<device>(&info, events, sfp_description(info, serial, slot), serial, nullptr);
    // Taken before the module is moved away below; `module` is null afterwards.
    sfp_module* shared = module.get();
    auto updater = std::make_unique<sfp_software_updater>(shared, clock);
    // Same reason: the updater moves into the device before sfp_communication, which needs it for
    // recovery, is built.
    auto* updater_ptr = updater.get();
    built->add_component(std::move(updater));
    built->add_component(std::make_unique<sfp_communication>(std::move(module), updater_ptr));
    built->add_component(std::make_unique<sfp_settings>(shared));
    built->add_component(std::make_unique<sfp_hardware_info>(shared));
    built->add_component(std::make_unique<sfp_mdio_accessor>(shared));
    built->add_component(std::make_unique<sfp_io_accessor>(shared));
    if (info.model == settings_codes::sfp_km_c)
        built->add_component(std::make_unique<sfp_phy_updater_km_c>(shared, clock));
    else if (info.model == settings_codes::sfp_km_e)
        built->add_component(std::make_unique<sfp_phy_updater_km_e>(shared, clock));
    return built;
}

device_list find_sfp_devices(event_manager* events)
{
    device_list list;
    for (const auto& [serial, carrier] : refresh_carriers()) {
        for (std::uint8_t slot : {1, 2}) {
            // An empty slot or unknown module gives null and is passed over, so a carrier adds
            // between zero and two devices.
            if (auto built = build_sfp_device(carrier, serial, slot, events))
                list.push_back(std::move(built));
        }
    }
    return list;
}

} // namespace zar::core
