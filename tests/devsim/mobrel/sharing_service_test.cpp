/*
 * Runs a real sharing_service on the loopback interface and checks its text requests and its
 * device streams from the client's side. A test that talks to a device first asks the service's
 * own port for "2 find", and device_port takes that device's UDP port from the answer. Requests to
 * the device port then lock, count, open or close, and open_stream turns the answer to "2 open"
 * into a TCP connection. Bytes sent there go through the callables of the served_device and come
 * back on the same stream. Ports are chosen at run time, so this order can't be changed.
 */
#include "devsim/mobrel/sharing_service.hpp"
#include "devsim/net/loopback.hpp"

#include <arpa/inet.h>
#include <array>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <vector>

namespace zar::devsim {
namespace {

// A client of the service, asking in plain datagrams and waiting long only when something hangs.
class request_client {
public:
    // Sends one datagram and returns the text of the one that comes back. Failures come back as
    // text too, so a comparison with the expected answer fails instead of the test hanging.
    std::string ask(std::uint16_t port, const std::string& request)
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::sendto(socket.get(), request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        pollfd wait{socket.get(), POLLIN, 0};
        // Anything but 1 means that the 30 seconds ran out or poll failed.
        if (::poll(&wait, 1, 30000) != 1)
            return "<no answer>";
        // Larger than the biggest UDP payload over IPv4, 65507 bytes, so no answer is cut short.
        std::array<char, 65536> text{};
        const ssize_t got = ::recv(socket.get(), text.data(), text.size(), 0);
        // A failed recv gives -1, which would become a huge length if it were cast unchecked.
        return std::string(text.data(), static_cast<std::size_t>(got > 0 ? got : 0));
    }

    std::string end() const { return "127.0.0.1 " + std::to_string(local_port(socket.get())); }

private:
    // Each client has a socket of its own, which is all that tells two clients apart in the lock
    // test.
    socket_handle socket = bind_loopback_udp(0);
};

std::vector<served_device> two_devices()
{
    std::vector<served_device> devices;
    devices.push_back({"QQ0001", [](byte_view) { return byte_vector{1}; }});
    devices.push_back({"QQ0002", [](byte_view bytes) { return byte_vector(bytes.begin(), bytes.end()); }});
    return devices;
}

// The device's port from its line in the answer to find.
std::uint16_t device_port(const std::string& list, std::size_t line)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < line; ++i)
        start = list.find('\n', start) + 1;
    const std::size_t port = list.rfind(' ', list.find('\n', start)) + 1;
    return static_cast<std::uint16_t>(std::stoi(list.substr(port)));
}

TEST(SharingService, AnswersVersionAndFind)
{
    sharing_service service(two_devices(), 0);
    request_client client;
    EXPECT_EQ(client.ask(service.port(), "2 version"), "2");
    const std::string list = client.ask(service.port(), "2 find");
    // Only the ports are taken from the answer itself. The comparison still fixes the names, their
    // order, the address, the single spaces and the newline after the last line.
    const std::string expected = "QQ0001 127.0.0.1 " + std::to_string(device_port(list, 0)) + "\nQQ0002 127.0.0.1 " +
                                 std::to_string(device_port(list, 1)) + "\n";
    EXPECT_EQ(list, expected);
    EXPECT_NE(device_port(list, 0), device_port(list, 1));
}

// The count starts at 0 and the lock is free. While a holds the lock b is answered "0", and once a
// unlocks, b gets it and reads the 1 that a stored.
TEST(SharingService, ComLockAndCountAreSharedAmongClients)
{
    sharing_service service(two_devices(), 0);
    request_client a;
    request_client b;
    const std::uint16_t device = device_port(a.ask(service.port(), "2 find"), 0);
    EXPECT_EQ(a.ask(device, "2 load com"), "0");
    EXPECT_EQ(a.ask(device, "2 lock com 10000"), "1");
    EXPECT_EQ(b.ask(device, "2 lock com 10000"), "0");
    EXPECT_EQ(a.ask(device, "2 store com 1"), "1");
    EXPECT_EQ(a.ask(device, "2 unlock com"), "1");
    EXPECT_EQ(b.ask(device, "2 lock com 10000"), "1");
    EXPECT_EQ(b.ask(device, "2 load com"), "1");
}

// A stream to the device, opened as a client does; an empty handle when the service refused.
socket_handle open_stream(request_client& client, std::uint16_t device)
{
    const std::string open = client.ask(device, "2 open");
    // rfind with position 0 matches only at the very start, so this is a prefix test. The prefix
    // is 10 characters long, which is why the port is read from offset 10 below.
    if (open.rfind("127.0.0.1 ", 0) != 0)
        return {};
    socket_handle stream(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(std::stoi(open.substr(10))));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(stream.get(), reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0)
        return {};
    return stream;
}

TEST(SharingService, OpenedStreamsCarryTheDevicesBytesUntilClosed)
{
    sharing_service service(two_devices(), 0);
    request_client client;
    const std::uint16_t device = device_port(client.ask(service.port(), "2 find"), 1);
    const socket_handle stream = open_stream(client, device);
    // Stops the test here if the open was refused, as the calls below need a connected socket.
    ASSERT_TRUE(stream);
    const std::string hello = "hello";
    ASSERT_EQ(::send(stream.get(), hello.data(), hello.size(), 0), 5);
    std::array<char, 16> echoed{};
    // TCP may hand over the five bytes in several parts; MSG_WAITALL waits for them together.
    ASSERT_EQ(::recv(stream.get(), echoed.data(), hello.size(), MSG_WAITALL), 5);
    EXPECT_EQ(std::string(echoed.data(), 5), hello);

    // The stream is named in the close request by the client's own end of it, which the system
    // chose at connect.
    sockaddr_in local{};
    socklen_t length = sizeof local;
    ::getsockname(stream.get(), reinterpret_cast<sockaddr*>(&local), &length);
    EXPECT_EQ(client.ask(device, "2 close " + endpoint_text(local)), "1");
    // The service ends the stream it was told to close.
    EXPECT_EQ(::recv(stream.get(), echoed.data(), echoed.size(), 0), 0);
}

TEST(SharingService, ADeviceThatRestartedDropsItsStreamAndAnswersTheNextOne)
{
    // Touched by the service's thread.
    std::atomic<bool> restarted{false};
    std::atomic<int> relinks{0};
    std::vector<served_device> devices;
    // The callables hold the two counters by reference. Those are declared before the service, so
    // they are destroyed after it and outlive its thread's use of them.
    devices.push_back({"QQ0003", [&](byte_view bytes) {
                           if (bytes.front() == 'R')
                               restarted = true;
                           return byte_vector(bytes.begin(), bytes.end());
                       }});
    devices.back().restarted = [&] { return restarted.load(); };
    // Clears the flag as well as counting; left set, it would mark the device as restarted again
    // on the next stream.
    devices.back().relink = [&] {
        ++relinks;
        restarted = false;
    };
    sharing_service service(std::move(devices), 0);
    request_client client;
    const std::uint16_t device = device_port(client.ask(service.port(), "2 find"), 0);
    const socket_handle first = open_stream(client, device);
    ASSERT_TRUE(first);
    std::array<char, 16> echoed{};
    ASSERT_EQ(::send(first.get(), "R", 1, 0), 1);
    // The answer to what restarted it still arrives; then the line drops.
    ASSERT_EQ(::recv(first.get(), echoed.data(), 1, MSG_WAITALL), 1);
    EXPECT_EQ(::recv(first.get(), echoed.data(), echoed.size(), 0), 0);

    const socket_handle second = open_stream(client, device);
    ASSERT_TRUE(second);
    ASSERT_EQ(::send(second.get(), "ok", 2, 0), 2);
    ASSERT_EQ(::recv(second.get(), echoed.data(), 2, MSG_WAITALL), 2);
    EXPECT_EQ(std::string(echoed.data(), 2), "ok");
    // One restart gives one relink, although two streams were opened.
    EXPECT_EQ(relinks, 1);
}

// A device that sends its answer in pieces, each a while after the one before, from a thread of
// the service's own: the pieces reach the stream in order.
TEST(SharingService, CarriesTimedAnswersPieceByPiece)
{
    std::vector<served_device> devices;
    // The plain answer callable is left empty and the timed one given in its place. Each byte
    // becomes a piece of two, so "abc" comes back as "aa", "bb", "cc".
    devices.push_back({"QQ0001", {}, [](byte_view bytes) {
                           std::vector<delivery> pieces;
                           for (const auto byte : bytes)
                               pieces.push_back({std::chrono::milliseconds(5), {byte, byte}});
                           return pieces;
                       }});
    sharing_service service(std::move(devices), 0);
    request_client client;
    const socket_handle stream = open_stream(client, device_port(client.ask(service.port(), "2 find"), 0));
    ASSERT_TRUE(stream);
    const std::string sent = "abc";
    ASSERT_EQ(::send(stream.get(), sent.data(), sent.size(), 0), 3);
    std::array<char, 6> answer{};
    ASSERT_EQ(::recv(stream.get(), answer.data(), answer.size(), MSG_WAITALL), 6);
    EXPECT_EQ(std::string(answer.data(), answer.size()), "aabbcc");
}

// The first service keeps its port for as long as it lives, so the second constructor can't bind
// it and throws.
TEST(SharingService, ATakenPortIsRefused)
{
    sharing_service first({}, 0);
    EXPECT_THROW(sharing_service({}, first.port()), std::system_error);
}

TEST(SharingService, RefusesMoreDevicesThanOneAnswerToFindHolds)
{
    // A line past the largest datagram; a device list that long would take thousands of devices.
    std::vector<served_device> devices(1,
                                       served_device{std::string(65500, 'Q'), [](byte_view) { return byte_vector{}; }});
    // The name, the address and the two spaces alone make 65500 + 11 = 65511 bytes, over the 65507
    // a datagram can carry. The constructor throws, before any client could ask.
    EXPECT_THROW(sharing_service(std::move(devices), 0), std::invalid_argument);
}

// A line here takes at most 23 bytes, so the list is up to 4600 bytes: more than a usual Ethernet
// frame carries, yet still one datagram.
TEST(SharingService, OneAnswerToFindListsTwoHundredDevices)
{
    std::vector<served_device> devices;
    for (int i = 0; i < 200; ++i)
        devices.push_back({"QQ" + std::to_string(1000 + i), [](byte_view) { return byte_vector{}; }});
    sharing_service service(std::move(devices), 0);
    request_client client;
    const std::string list = client.ask(service.port(), "2 find");
    std::size_t lines = 0;
    for (const char c : list)
        lines += c == '\n' ? 1 : 0;
    EXPECT_EQ(lines, 200u);
    EXPECT_EQ(list.find("QQ1000 127.0.0.1 "), 0u);
    // The newline in front shows that the last name, 1000 + 199, begins a line.
    EXPECT_NE(list.find("\nQQ1199 127.0.0.1 "), std::string::npos);
}

} // namespace
} // namespace zar::devsim
