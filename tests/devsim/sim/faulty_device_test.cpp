/*
 * Sends version and serial requests through a faulty_device and checks what its faults make of the
 * replies. Each result is a list of deliveries, a pause and the bytes that follow it. Faults are
 * either aimed at replies by number through the faults member, or drawn at random from rates given
 * to strike_by_chance. A fresh device is built for each scenario because the reply count runs on
 * from one receive call to the next.
 */
#include "devsim/sim/faulty_device.hpp"
#include "tests/devsim/sim/delivery_printer.hpp"

#include <gtest/gtest.h>

namespace zar::devsim {
namespace {

using namespace std::chrono_literals;

// One version and a further version keep both replies short, so each is a checksummed packet small
// enough to spell out below.
device_profile versioned_profile()
{
    device_profile p;
    p.serial = "TV1234";
    p.versions = {app_version{4, 2}};
    p.further_version = app_version{3, 7};
    return p;
}

// In these requests the bytes after the sync byte add up to 0 modulo 256, the header included:
// 0x1B + 0xA3 + 0x42 = 0x100.
const byte_vector ask_versions{0xAA, 0x1B, 0xA3, 0x42};
const byte_vector ask_further{0xAA, 0x1B, 0xA9, 0x3C};
// The checksum of these replies leaves the header byte out: 0xA3 + 0x01 + 0x04 + 0x02 = 0xAA, and
// 0x56 brings that to 0x100.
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
    faulty_device device(versioned_profile());
    EXPECT_EQ(device.receive(both_requests()), (std::vector<delivery>{{0ms, versions}, {0ms, further}}));
}

TEST(faulty_device, drops_and_delays_replies_by_their_count)
{
    faulty_device device(versioned_profile());
    device.faults.drop = {0};
    // Replies are numbered from 0 over the device's whole life and a dropped one keeps its number.
    // The first call makes replies 0 and 1, so the next call's single reply is number 2 and waits
    // 40ms.
    device.faults.delay = {{1, 30ms}, {2, 40ms}};
    EXPECT_EQ(device.receive(both_requests()), (std::vector<delivery>{{30ms, further}}));
    EXPECT_EQ(device.receive(ask_versions), (std::vector<delivery>{{40ms, versions}}));
    // Dropped replies were still asked for.
    EXPECT_EQ(device.device().commands().size(), 3u);
}

TEST(faulty_device, silence_sends_nothing)
{
    faulty_device device(versioned_profile());
    device.faults.silent = true;
    EXPECT_TRUE(device.receive(both_requests()).empty());
}

TEST(faulty_device, spoils_a_short_packets_checksum)
{
    faulty_device device(versioned_profile());
    device.faults.bad_checksum = {1};
    auto spoiled = further;
    // The spoiled checksum is the right one plus one, 0x4D + 1.
    spoiled.back() = 0x4E;
    EXPECT_EQ(device.receive(both_requests()), (std::vector<delivery>{{0ms, versions}, {0ms, spoiled}}));
}

TEST(faulty_device, leaves_a_long_packet_whole)
{
    faulty_device device(versioned_profile());
    device.faults.bad_checksum = {0};
    // The serial reply is a long packet, which has no checksum to spoil, so it must equal the
    // reply of a device without faults.
    const auto clean = faulty_device(versioned_profile()).receive(byte_vector{0xAA, 0x1B, 0xA1, 0x44});
    EXPECT_EQ(device.receive(byte_vector{0xAA, 0x1B, 0xA1, 0x44}), clean);
}

TEST(faulty_device, puts_garbage_before_every_reply)
{
    faulty_device device(versioned_profile());
    // The garbage ends in a sync byte on purpose: a reader then sees 0xAA twice and must not take
    // the first for the start of the packet.
    device.faults.garbage = {0x00, 0xAA};
    const byte_vector first{0x00, 0xAA, 0xAA, 0x4B, 0xA3, 0x01, 0x04, 0x02, 0x56};
    const byte_vector second{0x00, 0xAA, 0xAA, 0x3B, 0xA9, 0x03, 0x07, 0x4D};
    EXPECT_EQ(device.receive(both_requests()), (std::vector<delivery>{{0ms, first}, {0ms, second}}));
}

TEST(faulty_device, sends_byte_by_byte_after_the_replys_delay)
{
    faulty_device device(versioned_profile());
    device.faults.byte_by_byte = 5ms;
    device.faults.delay = {{0, 20ms}};
    std::vector<delivery> expected;
    // The reply's own delay stands in place of the first byte's gap and is not added to it. Six
    // bytes therefore take 20 + 5 * 5 = 45ms.
    for (std::size_t i = 0; i < further.size(); ++i)
        expected.push_back({i == 0 ? 20ms : 5ms, {further[i]}});
    EXPECT_EQ(device.receive(ask_further), expected);
}

// The faults that strike by chance, each at every reply: what the reply becomes, with the rest off.
TEST(faulty_device, chance_faults_that_always_strike)
{
    // Builds a new device per call, so one fault's draws can't affect the next. A rate of 1000
    // strikes at every reply.
    const auto spoiled = [](chance_faults rates) {
        faulty_device device(versioned_profile());
        device.strike_by_chance(rates);
        return device.receive(ask_versions);
    };
    EXPECT_TRUE(spoiled({.drop = 1000}).empty());

    const auto late = spoiled({.delay = 1000});
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0].bytes, versions);
    EXPECT_GE(late[0].pause, 50ms);
    EXPECT_LE(late[0].pause, 300ms);

    const auto garbled = spoiled({.garbage = 1000});
    ASSERT_EQ(garbled.size(), 1u);
    // The size must be asserted first: the backward comparison below reads versions.size() bytes
    // from the end of the delivery. Garbage goes in front, so the reply is its tail.
    ASSERT_GT(garbled[0].bytes.size(), versions.size());
    EXPECT_LE(garbled[0].bytes.size(), versions.size() + 64);
    EXPECT_TRUE(std::equal(versions.rbegin(), versions.rend(), garbled[0].bytes.rbegin()));

    const auto streaming = spoiled({.frame_burst = 1000});
    ASSERT_EQ(streaming.size(), 1u);
    ASSERT_GT(streaming[0].bytes.size(), versions.size());
    // A frame burst follows the reply within the same delivery, so here the reply is the head.
    EXPECT_TRUE(std::equal(versions.begin(), versions.end(), streaming[0].bytes.begin()));
}

TEST(faulty_device, chance_faults_repeat_for_a_seed_and_are_counted)
{
    const chance_faults rates{.drop = 300, .delay = 300, .garbage = 300, .frame_burst = 300, .seed = 7};
    const auto run = [&rates] {
        faulty_device device(versioned_profile());
        device.strike_by_chance(rates);
        std::vector<delivery> all;
        // Fifty rounds of two requests give 100 replies. Garbage and bursts travel in their
        // reply's delivery, so only drops change the number of deliveries.
        for (int i = 0; i < 50; ++i) {
            const auto some = device.receive(both_requests());
            all.insert(all.end(), some.begin(), some.end());
        }
        return std::make_pair(all, device.chance_tally());
    };
    const auto [first, tally] = run();
    EXPECT_EQ(run().first, first);
    EXPECT_EQ(first.size(), 100 - tally.dropped);
    for (const auto count : {tally.dropped, tally.delayed, tally.garbled, tally.frame_bursts}) {
        // Neither 0 nor 100 strikes shows that each fault is really drawn per reply at a middling
        // rate.
        EXPECT_GT(count, 0u);
        EXPECT_LT(count, 100u);
    }
}

} // namespace
} // namespace zar::devsim
