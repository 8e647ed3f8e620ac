/*
 * Takes the device on and off the networks. Going online enables communication, sends the state,
 * starts the keep-alive, asks for a shared lock on the transmit networks where supported, and
 * tells the extensions; going offline takes these down again. The flag online changes before the
 * heartbeat is remade, because the new heartbeat behaves according to it. Without a granted lock
 * the device still goes online.
 */
#include "zarorv/device/device.hpp"
#include "zarorv/device/device_extension.hpp"
#include "zarorv/link/commands.hpp"
#include "zarorv/messages/network_mutex_message.hpp"
#include "zarorv/util/wire_bytes.hpp"

namespace zarorv {
namespace {

using namespace std::chrono_literals;

// Sent with the enable request and with each keep-alive, so both give the device the same limit.
constexpr uint32_t onlineTimeout = 5000;
constexpr auto keepAlivePeriod = 1250ms;
constexpr uint8_t onlineState = 16;
constexpr uint8_t offlineState = 4;
constexpr uint32_t everything = 0xFFFFFFFF;

// Keeps the device online: command 0x09 with the time it may wait for the next one. Ends at the
// first send that fails.
std::unique_ptr<PeriodicTask> makeKeepAlive(Communication& com)
{
    std::vector<uint8_t> payload;
    wire::appendU32(payload, onlineTimeout);
    return std::make_unique<PeriodicTask>(keepAlivePeriod, [&com, payload] {
        return com.sendCommand(static_cast<uint8_t>(Command::KeepAlive), payload);
    });
}

// The device's lock events name networks; the lowest of each event is the one followed.
void trackLock(std::unordered_set<Network::NetID>& locked, const Message& message)
{
    const auto* mutex = dynamic_cast<const NetworkMutexMessage*>(&message);
    if (!mutex || mutex->networks.empty() || !mutex->event)
        return;
    const Network::NetID lowest = *mutex->networks.begin();
    switch (*mutex->event) {
    // The three ways to lose a lock are treated alike; erasing a network that is not in the set
    // does nothing.
    case NetworkMutexEvent::Released:
    case NetworkMutexEvent::Expired:
    case NetworkMutexEvent::Preempted:
        locked.erase(lowest);
        break;
    case NetworkMutexEvent::Acquired:
        locked.insert(lowest);
        break;
    case NetworkMutexEvent::Queued:
        break;
    }
}

} // namespace

bool Device::goOnline()
{
    if (!enableNetworkCommunication(true, onlineTimeout))
        return false;
    setDeviceState(onlineState);
    // Assignment alone would create the new task before ending the old one.
    periodicTask.reset();
    periodicTask = makeKeepAlive(*com);

    if (supportsNetworkMutex) {
        clientId = com->getClientIDSync();
        if (clientId) {
            std::set<Network::NetID> networks;
            for (const auto& network : supportedTXNetworks)
                networks.insert(network.getNetID());
            networkMutexCallbackID =
                lockNetworks(networks, everything, everything, NetworkMutexType::Shared,
                             [this](std::shared_ptr<Message> message) { trackLock(lockedNetworks, *message); });
        }
    }
    online = true;
    // Made while online, the new heartbeat only listens.
    restartHeartbeat();
    forEachExtension([](const std::shared_ptr<DeviceExtension>& extension) {
        extension->onGoOnline();
        return true;
    });
    return true;
}

bool Device::goOffline()
{
    online = false;
    periodicTask.reset();
    restartHeartbeat();
    if (networkMutexCallbackID) {
        com->removeMessageCallback(*networkMutexCallbackID);
        networkMutexCallbackID.reset();
    }
    forEachExtension([](const std::shared_ptr<DeviceExtension>& extension) {
        extension->onGoOffline();
        return true;
    });
    // By now the periodic task and the callback are gone. A lost device cannot be told the rest,
    // and that counts as offline.
    if (isDisconnected())
        return true;
    // The unlock needs the client id, so the id is dropped after it; a failed unlock does not stop
    // the way offline.
    if (clientId) {
        unlockAllNetworks();
        clientId.reset();
    }
    if (!enableNetworkCommunication(false, 0))
        return false;
    setDeviceState(offlineState);
    return true;
}

void Device::setDeviceState(uint8_t state)
{
    deviceState = state;
    com->sendCommandByte(static_cast<uint8_t>(Command::FirmwareUpdateRequest), state);
}

} // namespace zarorv
