#include "devsim/net/loopback.hpp"
#include "zarorv/transports/platform/udp_exchange.hpp"
#include "zarorv/transports/platform/udp_socket.hpp"

#include <arpa/inet.h>
#include <array>
#include <chrono>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>

namespace zarorv {
namespace {

using namespace std::chrono_literals;

// A client socket connected to a peer socket that the test plays by hand.
class UdpExchangeTest : public ::testing::Test {
protected:
    UdpExchangeTest() : peer(zar::devsim::bind_loopback_udp(0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(zar::devsim::local_port(peer.get()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        client = connectedUdpSocket(address);
        clientAddress.sin_family = AF_INET;
        clientAddress.sin_port = htons(zar::devsim::local_port(client.get()));
        clientAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    }

    void peerSends(const std::string& datagram)
    {
        ::sendto(peer.get(), datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&clientAddress),
                 sizeof clientAddress);
    }

    // Waits for the client's request and answers it; returns the request.
    std::string peerAnswers(const std::string& answer)
    {
        // The peer socket does not block: wait for the request first.
        pollfd wait{peer.get(), POLLIN, 0};
        ::poll(&wait, 1, 30000);
        std::array<char, 512> text{};
        const ssize_t got = ::recv(peer.get(), text.data(), text.size(), 0);
        peerSends(answer);
        return std::string(text.data(), static_cast<size_t>(got > 0 ? got : 0));
    }

    // Runs one exchange while the peer answers with `answer`.
    UdpExchangeOutcome exchangeWith(const std::string& answer, std::string& reply, size_t largest)
    {
        std::string request;
        std::thread service([&] { request = peerAnswers(answer); });
        const auto outcome = udpExchange(client.get(), "2 load com", reply, largest, 30s);
        service.join();
        EXPECT_EQ(request, "2 load com");
        return outcome;
    }

    zar::devsim::socket_handle peer;
    UniqueFd client;
    sockaddr_in clientAddress{};
};

TEST_F(UdpExchangeTest, TakesTheAnswerWholeAndAsItCame)
{
    std::string reply = "old";
    ASSERT_EQ(exchangeWith("12", reply, 20), UdpExchangeOutcome::Answered);
    EXPECT_EQ(reply, "12");
}

TEST_F(UdpExchangeTest, AnAnswerOfExactlyTheLargestSizeIsTaken)
{
    std::string reply;
    ASSERT_EQ(exchangeWith(std::string(20, '7'), reply, 20), UdpExchangeOutcome::Answered);
    EXPECT_EQ(reply, std::string(20, '7'));
}

TEST_F(UdpExchangeTest, AnAnswerLongerThanTheLargestSizeFails)
{
    std::string reply;
    EXPECT_EQ(exchangeWith(std::string(21, '7'), reply, 20), UdpExchangeOutcome::Failed);
}

TEST_F(UdpExchangeTest, AnEmptyAnswerIsAnAnswer)
{
    std::string reply = "old";
    ASSERT_EQ(exchangeWith("", reply, 20), UdpExchangeOutcome::Answered);
    EXPECT_EQ(reply, "");
}

TEST_F(UdpExchangeTest, ALateAnswerToAnEarlierRequestIsNotTakenForThisOne)
{
    // Queued at the client before it asks, as the late answer to a timed-out request would be.
    peerSends("1");
    peerSends("1");
    std::string reply;
    ASSERT_EQ(exchangeWith("0", reply, 1), UdpExchangeOutcome::Answered);
    EXPECT_EQ(reply, "0");
}

TEST_F(UdpExchangeTest, NoAnswerInTimeIsUnanswered)
{
    std::string reply;
    EXPECT_EQ(udpExchange(client.get(), "2 version", reply, 512, 20ms), UdpExchangeOutcome::Unanswered);
}

// Refused at once, long before the time-out: unlike a peer that takes the request and stays silent.
TEST_F(UdpExchangeTest, NobodyListeningFails)
{
    peer.reset();
    std::string reply;
    EXPECT_EQ(udpExchange(client.get(), "2 version", reply, 512, 30s), UdpExchangeOutcome::Failed);
}

} // namespace
} // namespace zarorv
