#include "zarorv/events/event_manager.hpp"
#include "zarorv/link/serial_field.hpp"
#include "zarorv/transports/mobrel.hpp"
#include "zarorv/transports/mobrel/mobrel_text.hpp"
#include "zarorv/transports/platform/udp_exchange.hpp"
#include "zarorv/transports/platform/udp_socket.hpp"
#include "zarorv/transports/transport_error.hpp"

#include <chrono>
#include <cstdlib>
#include <string>

namespace zarorv {
namespace {

using Type = APIEvent::Type;
using namespace std::chrono_literals;

// The largest UDP datagram over IPv4: a find answer lists as many devices as fit one.
constexpr size_t findReplySize = 65507;
constexpr auto findTimeout = 5000ms;
constexpr long long clientVersion = 2;
constexpr size_t serialField = 0;
constexpr size_t addressField = 1;
constexpr size_t portField = 2;

UdpExchangeOutcome askService(int socket, const char* command, std::string& reply)
{
    return udpExchange(socket, std::string(Mobrel::protocolVersionText) + command, reply, findReplySize, findTimeout);
}

// False, with an event, unless the service speaks the client's version or a later one.
bool versionAccepted(const std::string& reply)
{
    const auto version = mobrel::readDecimal(reply);
    if (!version) {
        addTransportError(Type::MobrelUnexpectedResponse);
        return false;
    }
    if (*version < clientVersion) {
        addTransportError(Type::MobrelVersionTooLow);
        return false;
    }
    return true;
}

// One line of the find reply: serial, address and port. False for a line that cannot be used: too
// few fields, a port that is no number from 1 to 65535, an address off the loopback network, or a
// serial that is not letters and digits or does not fit the record whole.
bool readDeviceLine(std::string_view line, FoundDevice& device)
{
    const auto fields = mobrel::splitText(line, ' ');
    if (fields.size() <= portField)
        return false;
    const auto port = mobrel::readPort(fields[portField]);
    if (!port)
        return false;
    auto endpoint = Mobrel::Endpoint::onLoopback(std::string(fields[addressField]), *port);
    if (!endpoint || !mobrel::isSerialText(fields[serialField]) || !copySerialField(device.serial, fields[serialField]))
        return false;
    device.address = endpoint->ipText + ":" + std::to_string(endpoint->port);
    device.makeDriver = [endpoint = *endpoint](ReportFunction report, orvdevice_t& record) -> std::unique_ptr<Driver> {
        return std::make_unique<Mobrel>(std::move(report), record, endpoint);
    };
    return true;
}

void readDeviceList(std::string_view reply, std::vector<FoundDevice>& found)
{
    for (const auto line : mobrel::splitText(reply, '\n')) {
        if (line.empty())
            continue;
        FoundDevice device;
        if (readDeviceLine(line, device))
            found.push_back(std::move(device));
        else
            addTransportError(Type::MobrelUnexpectedResponse);
    }
}

} // namespace

bool Mobrel::Enabled()
{
    const char* value = std::getenv("REVEDIZAZ_USE_MOBREL");
    return value == nullptr || value[0] == '1';
}

void Mobrel::Find(std::vector<FoundDevice>& found)
{
    // A silent service finds none here, as one that is not there: a reconnect just asks again.
    findAt(serviceEndpoint(), found);
}

bool Mobrel::findAt(const Endpoint& service, std::vector<FoundDevice>& found)
{
    const UniqueFd socket = connectedUdpSocket(service.socketAddress);
    if (!socket) {
        addTransportError(Type::MobrelNonBlockingError);
        return true;
    }
    std::string reply;
    if (const auto asked = askService(socket.get(), " version", reply); asked != UdpExchangeOutcome::Answered) {
        addTransportError(Type::MobrelUnreachable);
        return asked != UdpExchangeOutcome::Unanswered;
    }
    if (!versionAccepted(reply))
        return true;
    if (const auto asked = askService(socket.get(), " find", reply); asked != UdpExchangeOutcome::Answered) {
        addTransportError(Type::MobrelIOError);
        return asked != UdpExchangeOutcome::Unanswered;
    }
    readDeviceList(reply, found);
    return true;
}

} // namespace zarorv
