// The device-sharing service's answers: version and find through a stand-in on loopback UDP, and
// the addresses its answers name.

#include "zarorv/link/found_device.hpp"
#include "zarorv/transports/mobrel.hpp"
#include "zarorv/transports/mobrel/mobrel_text.hpp"

#include <arpa/inet.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Answers each request with the text the current input gives it, for the life of the process.
class StandIn {
public:
    StandIn()
    {
        socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        endpoint_ = *zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", ntohs(address.sin_port));
        std::thread(&StandIn::serve, this).detach();
    }

    void answer(std::string version, std::string find)
    {
        const std::lock_guard hold(lock_);
        version_ = std::move(version);
        find_ = std::move(find);
    }

    const zarorv::Mobrel::Endpoint& endpoint() const { return endpoint_; }

private:
    void serve()
    {
        std::vector<char> request(2048);
        for (;;) {
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const auto got =
                ::recvfrom(socket_, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (got < 0)
                continue;
            const std::string text(request.data(), static_cast<size_t>(got));
            std::string reply;
            {
                const std::lock_guard hold(lock_);
                reply = text.ends_with("version") ? version_ : find_;
            }
            ::sendto(socket_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
        }
    }

    int socket_ = -1;
    zarorv::Mobrel::Endpoint endpoint_;
    std::mutex lock_;
    std::string version_;
    std::string find_;
};

// An endpoint is taken only on the loopback network, whatever the text.
void checkAddress(const std::string& ipText, const std::string& portText)
{
    const auto port = zarorv::mobrel::readPort(portText);
    if (!port)
        return;
    const auto endpoint = zarorv::Mobrel::Endpoint::onLoopback(ipText, *port);
    if (endpoint && (ntohl(endpoint->socketAddress.sin_addr.s_addr) >> 24) != 127)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static StandIn standIn;
    FuzzedDataProvider input(data, size);
    auto version = input.ConsumeRandomLengthString(16);
    const auto address = input.ConsumeRandomLengthString(32);
    const auto port = input.ConsumeRandomLengthString(16);
    checkAddress(address, port);
    // Most inputs get past the version check so that the find answer is read.
    if (input.ConsumeBool())
        version = "2";
    standIn.answer(version, input.ConsumeRemainingBytesAsString());
    std::vector<zarorv::FoundDevice> found;
    zarorv::Mobrel::findAt(standIn.endpoint(), found);
    return 0;
}
