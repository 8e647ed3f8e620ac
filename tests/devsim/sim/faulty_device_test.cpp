#include "devsim/sim/faulty_device.hpp"
#include "tests/devsim/sim/delivery_printer.hpp"

#include <gtest/gtest.h>

namespace zar::devsim {
namespace {

using namespace std::chrono_literals;

device_profile profile()
{
    device_profile p;
    p.serial = "TV1234";
    p.versions = {app_version{4, 2}};
    p.further_version = app_version{3, 7};
    return p;
}

const byte_vector ask_versions{0xAA, 0x1B, 0xA3, 0x42};
const byte_vector ask_further{0xAA, 0x1B, 0xA9, 0x3C};
const byte_vector versions{0xAA, 0x4B, 0xA3, 0x01, 0x04, 0x02, 0x56};
const byte_vector further{0xAA, 0x3B, 0xA9, 0x03, 0x07, 0x4D};

byte_vector both_requests()
{
    byte_vector out = ask_versions;
    out.insert(out.end(), ask_further.begin(), ask_further.end());
    return out;
}

TEST(faulty_device, without_faults_each_reply_is_one_piece)
{
    faulty_device device(profile());
    EXPECT_EQ(device.receive(both_requests()), (std::vector<delivery>{{0ms, versions}, {0ms, further}}));
}

TEST(faulty_device, drops_and_delays_replies_by_their_count)
{
    faulty_device device(profile());
    device.faults.drop = {0};
    device.faults.delay = {{1, 30ms}, {2, 40ms}};
    EXPECT_EQ(device.receive(both_requests()), (std::vector<delivery>{{30ms, further}}));
    EXPECT_EQ(device.receive(ask_versions), (std::vector<delivery>{{40ms, versions}}));
    // Dropped replies were still asked for.
    EXPECT_EQ(device.device().commands().size(), 3u);
}

TEST(faulty_device, silence_sends_nothing)
{
    faulty_device device(profile());
    device.faults.silent = true;
    EXPECT_TRUE(device.receive(both_requests()).empty());
}

TEST(faulty_device, spoils_a_short_packets_checksum)
{
    faulty_device device(profile());
    device.faults.bad_checksum = {1};
    auto spoiled = further;
    spoiled.back() = 0x4E;
    EXPECT_EQ(device.receive(both_requests()), (std::vector<delivery>{{0ms, versions}, {0ms, spoiled}}));
}

TEST(faulty_device, leaves_a_long_packet_whole)
{
    faulty_device device(profile());
    device.faults.bad_checksum = {0};
    const auto clean = faulty_device(profile()).receive(byte_vector{0xAA, 0x1B, 0xA1, 0x44});
    EXPECT_EQ(device.receive(byte_vector{0xAA, 0x1B, 0xA1, 0x44}), clean);
}

TEST(faulty_device, puts_garbage_before_every_reply)
{
    faulty_device device(profile());
    device.faults.garbage = {0x00, 0xAA};
    const byte_vector first{0x00, 0xAA, 0xAA, 0x4B, 0xA3, 0x01, 0x04, 0x02, 0x56};
    const byte_vector second{0x00, 0xAA, 0xAA, 0x3B, 0xA9, 0x03, 0x07, 0x4D};
    EXPECT_EQ(device.receive(both_requests()), (std::vector<delivery>{{0ms, first}, {0ms, second}}));
}

TEST(faulty_device, sends_byte_by_byte_after_the_replys_delay)
{
    faulty_device device(profile());
    device.faults.byte_by_byte = 5ms;
    device.faults.delay = {{0, 20ms}};
    std::vector<delivery> expected;
    for (std::size_t i = 0; i < further.size(); ++i)
        expected.push_back({i == 0 ? 20ms : 5ms, {further[i]}});
    EXPECT_EQ(device.receive(ask_further), expected);
}

} // namespace
} // namespace zar::devsim
