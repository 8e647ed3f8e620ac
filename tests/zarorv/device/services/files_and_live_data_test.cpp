/*
 * Tests file writes and the clearing of live data against the simulated device. Each test opens a
 * device through the shared fixture, calls one service, then compares the commands the simulator
 * recorded and the events the host reported with what is expected. A write is checked from both
 * ends: the chunk records on the wire and the file the device put together from them.
 */
#include "devsim/wire/byte_order.hpp"
#include "tests/zarorv/device/services/service_device.hpp"

#include <gtest/gtest.h>

namespace zarorv::test {
namespace {

using Bytes = std::vector<uint8_t>;
using Type = APIEvent::Type;

// Adding i / 256 makes neighbouring 256-byte pages differ, since i * 7 alone repeats after 256
// bytes. Offset 0 holds 0 while offset 2048 holds 8, so chunks stored at the wrong place or in the
// wrong order do not compare equal.
Bytes fileOf(size_t size)
{
    Bytes data(size);
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<uint8_t>(i * 7 + i / 256);
    return data;
}

class Files : public Services {};

TEST_F(Files, AFileGoesInChunksOf2048Bytes)
{
    open();
    const auto data = fileOf(5000);
    ASSERT_TRUE(device->writeBinaryFile(data, 0x0102));
    const auto chunks = commandsOf(0xF2);
    ASSERT_EQ(chunks.size(), 3u);
    // 5000 bytes split into 2048 + 2048 + 904.
    const uint32_t offsets[] = {0, 2048, 4096};
    const uint32_t lengths[] = {2048, 2048, 904};
    for (size_t i = 0; i < chunks.size(); ++i) {
        const auto& record = chunks[i].arguments;
        // The record is a 16-byte head plus room for 2048 bytes, and the last chunk keeps that
        // size although only 904 bytes of it count.
        ASSERT_EQ(record.size(), 2064u);
        EXPECT_EQ(zar::devsim::get_u32(record, 0), 14u);
        EXPECT_EQ(zar::devsim::get_u32(record, 4), 0x0102u);
        EXPECT_EQ(zar::devsim::get_u32(record, 8), offsets[i]);
        EXPECT_EQ(zar::devsim::get_u32(record, 12), lengths[i]);
    }
    EXPECT_EQ(device->driver().state().files.at(0x0102), data);
}

TEST_F(Files, AnUnansweredChunkStopsTheFile)
{
    open();
    zar::devsim::reply_faults faults;
    // The second chunk loses its reply. It has been sent by then, so two commands are seen and the
    // third never leaves.
    faults.drop = {1};
    sim().set_faults(faults);
    EXPECT_FALSE(device->writeBinaryFile(fileOf(5000), 1));
    EXPECT_EQ(commandsOf(0xF2).size(), 2u);
    EXPECT_EQ(eventTypes(), (std::vector{Type::NoResponseFound}));
}

TEST_F(Files, AnEmptyFileSendsNothing)
{
    open();
    EXPECT_TRUE(device->writeBinaryFile({}, 1));
    EXPECT_TRUE(commands().empty());
}

class LiveData : public Services {};

TEST_F(LiveData, ClearingEverySubscription)
{
    open({.liveData = true});
    ASSERT_TRUE(device->clearAllLiveData());
    const auto sent = extendedOf(0x35);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].data, (Bytes{0x01, 0, 0, 0, 0x04, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(eventTypes().empty());
}

TEST_F(LiveData, Failures)
{
    struct Case {
        const char* what;
        ModelTraits traits;
        uint32_t status;
        bool silent;
        Type event;
    };
    const Case cases[] = {
        {"model without live data", {.liveData = false}, 0, false, Type::LiveDataNotSupported},
        {"the command failed", {.liveData = true}, 3, false, Type::LiveDataCommandFailed},
        {"no answer", {.liveData = true}, 0, true, Type::LiveDataNoDeviceResponse},
    };
    for (const auto& c : cases) {
        // Opening inside the loop gives each case a new device and a new event recorder, so one
        // case's event cannot show up in the next.
        open(c.traits, [&](zar::devsim::device_profile& p) { p.live_data_status = c.status; });
        if (c.silent)
            silence();
        EXPECT_FALSE(device->clearAllLiveData()) << c.what;
        EXPECT_EQ(eventTypes(), (std::vector{c.event})) << c.what;
    }
}

} // namespace
} // namespace zarorv::test
