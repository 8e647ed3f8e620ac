/*
 * Builds a device over an in-process driver in the order its parts depend on each other:
 * descriptor, event handler, driver, encoder and decoder, communication, settings. The base class
 * makes and configures the protocol parts, and only the driver is chosen here.
 */
#include "tests/support/device/test_device.hpp"

#include "zarorv/device/device_settings.hpp"
#include "zarorv/link/serial_field.hpp"

#include <stdexcept>
#include <utility>

namespace zar::test_support {
namespace {

zarorv::orvdevice_t descriptor_of(const devsim::device_profile& profile)
{
    zarorv::orvdevice_t descriptor;
    descriptor.type = profile.type;
    // Runs while the base class is being initialised, so a serial that does not fit ends
    // construction before any link exists.
    if (!zarorv::copySerialField(descriptor.serial, profile.serial))
        throw std::invalid_argument("serial longer than six characters");
    return descriptor;
}

} // namespace

std::shared_ptr<test_device> test_device::make(devsim::device_profile profile, zarorv::HeartbeatTiming timing)
{
    return std::make_shared<test_device>(std::move(profile), timing);
}

test_device::test_device(devsim::device_profile profile, zarorv::HeartbeatTiming timing)
    : Device(descriptor_of(profile))
{
    heartbeatTiming = timing;
    report = makeEventHandler();
    // Read before the profile is moved into the driver, as the settings object needs the size
    // later.
    const auto block_size = profile.settings.size();
    auto owned = std::make_unique<in_process_driver>(report, std::move(profile));
    // Ownership passes to the communication object below, so driver() relies on this plain
    // pointer.
    transport = owned.get();
    auto encoder = makeEncoder();
    configureEncoder(*encoder);
    auto decoder = makeDecoder();
    configureDecoder(*decoder);
    com = makeCommunication(
        std::move(owned),
        [this] {
            // Each call makes and configures a new packetizer through this device, which must
            // still be alive then.
            auto packetizer = makePacketizer();
            configurePacketizer(*packetizer);
            return packetizer;
        },
        std::move(encoder), std::move(decoder));
    configureCommunication(*com);
    settings = std::make_shared<zarorv::IDeviceSettings>(*this, block_size);
    configureSettings(*settings);
}

} // namespace zar::test_support
