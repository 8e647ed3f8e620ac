/*
 * Opens the link and brings the device to a state where it can be used. open starts the link and
 * heartbeat, then beginCommunication silences the networks, checks the serial number and reads the
 * versions. It returns its error instead of reporting it, so extensions can deal with a failure
 * and a second try can follow without an error event. After that the extensions may stop the open;
 * component versions, settings and live data come last and cannot fail it.
 */
#include "zarorv/device/device.hpp"
#include "zarorv/device/device_extension.hpp"
#include "zarorv/device/device_settings.hpp"
#include "zarorv/events/event_manager.hpp"
#include "zarorv/link/commands.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <thread>
#include <utility>

namespace zarorv {
namespace {

using namespace std::chrono_literals;
using Type = APIEvent::Type;
using Severity = APIEvent::Severity;

constexpr auto settleTime = 10ms;
constexpr auto openRequestTimeout = 50ms;
constexpr int serialRequests = 8;

// Settings that cannot be read do not stop an open: their errors arrive as warnings.
void refreshAsWarnings(IDeviceSettings& settings)
{
    auto& events = EventManager::GetInstance();
    // A downgrade already active belongs to the caller and stays on; one begun here is ended here.
    const bool downgrading = events.threadErrorDowngradeActive();
    if (!downgrading)
        events.beginThreadErrorDowngrade();
    settings.refresh();
    if (!downgrading)
        events.endThreadErrorDowngrade();
}

} // namespace

bool Device::open(OpenFlags flags, OpenHandler handler)
{
    if (!com) {
        report(Type::UnknownError, Severity::Error);
        return false;
    }
    // A lost link is let go of, so that the device can be reached again, where it was found last.
    if (isOpen() && isDisconnected())
        close();
    // An open link keeps its driver, which its read thread waits in; the open then fails as such.
    if (!isOpen())
        followMove();
    if (!com->open())
        return false;
    startHeartbeat();

    auto result = beginCommunication();
    if (result != Type::NoErrorFound) {
        bool handled = false;
        forEachExtension([&](const std::shared_ptr<DeviceExtension>& extension) {
            // The call stands left of the or, so an extension gets its turn even after an earlier
            // one has handled the failure.
            handled = extension->handleOpenFailure(flags, handler) || handled;
            return true;
        });
        if (handled)
            result = beginCommunication();
    }
    if (result != Type::NoErrorFound) {
        // A heartbeat left running would later report the closed link as a device that went away.
        stopHeartbeat();
        com->close();
        report(result, Severity::Error);
        return false;
    }

    bool accepted = true;
    forEachExtension([&](const std::shared_ptr<DeviceExtension>& extension) {
        accepted = extension->onDeviceOpen(flags, handler);
        return accepted;
    });
    if (!accepted)
        return false;

    refreshComponentVersions();
    if (settings && !settings->unavailable)
        refreshAsWarnings(*settings);
    if (supportsLiveData())
        clearAllLiveData();
    return true;
}

APIEvent::Type Device::beginCommunication()
{
    // Versions from an earlier open must not outlive a failed one.
    setAppVersions({});
    if (!prepareCommunication() || !enableNetworkCommunication(false, 0))
        return getCommunicationNotEstablishedError();
    std::this_thread::sleep_for(settleTime);

    std::shared_ptr<SerialNumberMessage> serial;
    // Up to eight requests of 50 ms each, about 400 ms before giving up; the first answer ends the
    // loop.
    for (int request = 0; request < serialRequests && !serial; ++request)
        serial = com->getSerialNumberSync(openRequestTimeout);
    if (!serial)
        return getCommunicationNotEstablishedError();
    // Compared before the versions are read, so those of another device on the same link are not
    // stored.
    if (serial->serial != getSerial())
        return Type::IncorrectSerialNumber;

    auto appVersions = com->getVersionsSync(openRequestTimeout);
    if (!appVersions)
        return getCommunicationNotEstablishedError();
    setAppVersions(std::move(*appVersions));

    // A failed read of these is a warning, and communication still counts as established.
    if (supportsComponentVersions() && !refreshComponentVersions())
        report(Type::NotSupported, Severity::Warning);
    return Type::NoErrorFound;
}

APIEvent::Type Device::getCommunicationNotEstablishedError()
{
    const bool updates = firmwareUpdateSupported();
    if (requiresExternalPower())
        return updates ? Type::NoDeviceResponseUnpowered12V : Type::NoDeviceResponse12V;
    return updates ? Type::NoDeviceResponseUnpowered : Type::NoDeviceResponse;
}

bool Device::enableNetworkCommunication(bool enable, uint32_t timeout)
{
    bool sendCommand = false;
    // The driver may settle this itself; it sets sendCommand when the device has to be told by
    // command.
    if (!com->driver->enableCommunication(enable, sendCommand))
        return false;
    if (!sendCommand)
        return true;
    // The switch takes four bytes, 1 or 0 and three zeros; the timeout follows.
    std::vector<uint8_t> payload{static_cast<uint8_t>(enable ? 1 : 0), 0, 0, 0};
    wire::appendU32(payload, timeout);
    return com->sendCommand(static_cast<uint8_t>(Command::EnableNetworkCommunication), std::move(payload));
}

} // namespace zarorv
