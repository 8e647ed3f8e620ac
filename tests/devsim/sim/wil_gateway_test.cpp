/*
 * Drives the simulated WIL gateway with raw request bytes and checks its replies, its stored state
 * and its switchable faults. A test builds a gateway_under_test, sends a function call (0x2F),
 * polls the status (0x1D), fetches what a read produced (0x2E) or handles port keys (0x3C), and
 * compares state() with what the replies claimed. Calls depend on earlier ones: an instance is
 * connected and then set to mode 1 before its list or a manager's file can be touched. The last
 * two tests work on model profiles, one of them through a whole simulated device.
 */
#include "devsim/models/model_profiles.hpp"
#include "devsim/sim/wil_gateway.hpp"
#include "devsim/wire/device_packet.hpp"
#include "tests/devsim/bootloader/bootloader_wire.hpp"

#include <gtest/gtest.h>

namespace zar::devsim {
namespace {

constexpr std::uint32_t gateway_before_offset = 0x03010008;
constexpr std::uint32_t gateway_wide_list = 0x0101000C;
// Six bytes of long packet header, two of reply id and two of length.
constexpr std::size_t wil_reply_body_at = 10;

struct gateway_status {
    std::uint8_t code = 0;
    std::uint8_t status = 0;
    bool finished = false;

    bool operator==(const gateway_status&) const = default;
};

// Lets gtest print a mismatch; without the casts a std::uint8_t would be streamed as a character.
std::ostream& operator<<(std::ostream& out, const gateway_status& s)
{
    return out << "{code " << int(s.code) << ", status " << int(s.status) << ", finished " << s.finished << "}";
}

// A gateway at `version` (none: no WIL record) with `faults`, and its requests' replies taken apart.
class gateway_under_test {
public:
    explicit gateway_under_test(std::optional<std::uint32_t> version = default_wil_version,
                                wil_gateway_profile faults = {}, byte_vector settings = byte_vector(156, 0))
        : settings_(std::move(settings)), gateway_(std::move(faults), components_of(version))
    {}

    // Passes settings_ with each request, so a test can change a settings byte after construction
    // and the next request sees it. No value means the gateway stayed silent.
    std::optional<byte_vector> raw(std::uint16_t id, byte_vector data)
    {
        return gateway_.answer({id, std::move(data)}, settings_);
    }

    // Whole reply packets: long packet header, then the extended reply's id and length.
    byte_vector body(std::uint16_t id, byte_vector data, std::uint16_t reply_id)
    {
        const auto packet = raw(id, std::move(data));
        // Silence becomes an empty vector here, so a caller that has to notice it asks raw first,
        // as data does.
        if (!packet)
            return {};
        EXPECT_EQ(get_u16(*packet, 4), extended_command_network);
        EXPECT_EQ(get_u16(*packet, 6), reply_id);
        EXPECT_EQ(get_u16(*packet, 8), packet->size() - wil_reply_body_at);
        return byte_vector(packet->begin() + wil_reply_body_at, packet->end());
    }

    // The request is the length (low byte first), a 1, the instance, the code and the arguments; a
    // length of 513 goes out as 0x01, 0x02. The length is not derived from the arguments: short
    // calls leave it 0, while list writes and file loads must pass it.
    std::optional<gateway_status> call(std::uint8_t instance, std::uint8_t code, byte_vector arguments = {},
                                       std::uint16_t length = 0)
    {
        byte_vector request{static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8), 1, instance,
                            code};
        request.insert(request.end(), arguments.begin(), arguments.end());
        return status_of(raw(0x2F, request));
    }

    std::optional<gateway_status> poll() { return status_of(raw(0x1D, {1, 2, 0})); }

    // The data a data request gives, after checking its length and header.
    std::optional<byte_vector> data(std::uint8_t instance)
    {
        // Asked once to detect silence and again for the content, which relies on a product
        // staying available after it is read.
        if (!raw(0x2E, {1, instance, 0}))
            return std::nullopt;
        const auto b = body(0x2E, {1, instance, 0}, 0x2E);
        // Five header bytes come before the product, and the length in the first two counts the
        // product alone.
        EXPECT_EQ(get_u16(b, 0), b.size() - 5);
        return byte_vector(b.begin() + 5, b.end());
    }

    // Returned by value, so later calls do not show in it and tests fetch it again after a change.
    wil_gateway_state state() const { return gateway_.snapshot(); }

    byte_vector settings_;

private:
    // Starts from a component that is not the WIL record, so a gateway without a version still has
    // a component list that is not empty.
    static std::vector<component_version> components_of(std::optional<std::uint32_t> version)
    {
        device_profile profile;
        profile.components = {{true, 0, 0, 0x6A, 0x100, 0}};
        set_wil_version(profile, version);
        return profile.components;
    }

    static std::optional<gateway_status> status_of(const std::optional<byte_vector>& packet)
    {
        if (!packet)
            return std::nullopt;
        // Calls and polls both get reply 0x1D, 16 bytes in all, with code, status and finished
        // flag at 12, 13 and 15.
        EXPECT_EQ(get_u16(*packet, 6), 0x1D);
        EXPECT_EQ(packet->size(), wil_reply_body_at + 6);
        return gateway_status{(*packet)[12], (*packet)[13], (*packet)[15] != 0};
    }

    wil_gateway gateway_;
};

gateway_status wil_done(std::uint8_t code)
{
    return {code, 0, true};
}

// Connects instance 0 over port A and puts it in Standby, at offset 1.
void wil_into_standby(gateway_under_test& g, std::uint8_t instance = 0)
{
    // A failed ASSERT leaves this helper only; the calling test goes on. Code 3 connects and code
    // 5 sets the mode.
    ASSERT_EQ(g.call(instance, 3, {1, 0, 0, 2}), wil_done(3));
    ASSERT_EQ(g.call(instance, 5, {1}), wil_done(5));
}

// One count byte and 64 slots of 8 bytes, 1 + 64 * 8 = 513, whatever the count. Entry i is zero
// except for its last byte, first + i. The loop stops at 64 so that a count of 65 can be claimed
// without writing past the end.
byte_vector wil_acl_write(std::size_t count, std::uint8_t first = 0)
{
    byte_vector arguments(513, 0);
    arguments[0] = static_cast<std::uint8_t>(count);
    for (std::size_t i = 0; i < count && i < 64; ++i)
        arguments[1 + i * 8 + 7] = static_cast<std::uint8_t>(first + i);
    return arguments;
}

TEST(WilGateway, AFunctionCallIsAnsweredWithItsOwnCodeAndTheOffsetIsTakenOff)
{
    gateway_under_test g;
    EXPECT_EQ(g.call(0, 3, {1, 1, 0, 2}), wil_done(3)) << "connect at offset 1";
    EXPECT_TRUE(g.state().networks[0].port_a);
    EXPECT_TRUE(g.state().networks[0].port_b);
    // Code 2 less the offset of 1 is function 1, which is refused, and the connection made before
    // has to survive that.
    EXPECT_EQ(g.call(0, 2, {0, 0, 0, 2}), (gateway_status{2, 1, true})) << "no function 1";
    EXPECT_TRUE(g.state().networks[0].connected());
    // Code 0 lies below the offset and must be refused rather than wrap round to a large function
    // number.
    EXPECT_EQ(g.call(0, 0), (gateway_status{0, 1, true}));
    EXPECT_EQ(g.call(0, 99), (gateway_status{99, 1, true}));
    EXPECT_EQ(g.call(3, 3, {1, 0, 0, 2}), (gateway_status{3, 1, true})) << "no instance 3";
    EXPECT_EQ(g.poll(), (gateway_status{3, 1, true})) << "the status of the last call";

    gateway_under_test older(gateway_before_offset);
    // Without the offset 2 connects and 3 disconnects; at the default version 3 would connect.
    EXPECT_EQ(older.call(1, 2, {0, 1, 0, 2}), wil_done(2));
    EXPECT_TRUE(older.state().networks[1].port_b);
    EXPECT_EQ(older.call(1, 3), wil_done(3)) << "disconnect at offset 0";
    EXPECT_FALSE(older.state().networks[1].connected());
}

TEST(WilGateway, ModeStartsAt2AndIsSetAndRead)
{
    gateway_under_test g;
    // An instance without a product still replies, with no data; silence would give nullopt
    // instead.
    EXPECT_EQ(g.data(0), byte_vector{}) << "nothing produced yet";
    // Reading takes two steps: call 6 produces the mode and the data request hands it over.
    EXPECT_EQ(g.call(0, 6), wil_done(6));
    EXPECT_EQ(g.data(0), byte_vector{2});
    EXPECT_EQ(g.call(0, 5, {1}), wil_done(5));
    EXPECT_EQ(g.call(0, 6), wil_done(6));
    EXPECT_EQ(g.data(0), byte_vector{1});
    EXPECT_EQ(g.data(1), byte_vector{}) << "each instance has its own product";
}

TEST(WilGateway, TheListIsKeptPerInstanceAndNeedsAStandbyConnection)
{
    gateway_under_test g;
    EXPECT_EQ(g.call(0, 8), (gateway_status{8, 1, true})) << "not connected";
    ASSERT_EQ(g.call(0, 3, {1, 0, 0, 2}), wil_done(3));
    EXPECT_EQ(g.call(0, 8), (gateway_status{8, 1, true})) << "not in Standby";
    EXPECT_EQ(g.call(0, 7, wil_acl_write(1), 513), (gateway_status{7, 1, true}));
    ASSERT_EQ(g.call(0, 5, {1}), wil_done(5));

    EXPECT_EQ(g.call(0, 8), wil_done(8));
    auto list = *g.data(0);
    // 62 entries of 8 bytes and a count byte make 62 * 8 + 1 = 497. Two entries are there before
    // the first write.
    ASSERT_EQ(list.size(), 497u);
    EXPECT_EQ(list[496], 2);
    EXPECT_EQ(byte_vector(list.begin(), list.begin() + 16),
              (byte_vector{0x64, 0xF9, 0xC0, 0, 0, 0, 1, 1, 0x64, 0xF9, 0xC0, 0, 0, 0, 1, 2}));
    EXPECT_EQ(byte_vector(list.begin() + 16, list.begin() + 496), byte_vector(480, 0));

    EXPECT_EQ(g.call(0, 7, wil_acl_write(63), 513), (gateway_status{7, 1, true})) << "63 could not be read back";
    // The refused write must leave the two earlier entries in place.
    EXPECT_EQ(g.state().networks[0].acl.size(), 2u);
    EXPECT_EQ(g.call(0, 7, wil_acl_write(62, 0x10), 513), wil_done(7));
    ASSERT_EQ(g.state().networks[0].acl.size(), 62u);
    EXPECT_EQ(g.state().networks[0].acl[61], (wil_mac{0, 0, 0, 0, 0, 0, 0, 0x10 + 61}));
    EXPECT_TRUE(g.state().networks[1].acl.empty());
    EXPECT_EQ(g.call(0, 8), wil_done(8));
    list = *g.data(0);
    EXPECT_EQ(list[496], 62);
    // Last byte of entry 61, at 61 * 8 + 7 = 495.
    EXPECT_EQ(list[495], 0x10 + 61);
}

TEST(WilGateway, Wil1_1_0_12KeepsSixtyFourEntriesWithTheCountAt512)
{
    gateway_under_test g(gateway_wide_list);
    // Offset 0 on this version.
    ASSERT_EQ(g.call(1, 2, {1, 0, 0, 2}), wil_done(2));
    ASSERT_EQ(g.call(1, 4, {1}), wil_done(4));
    // Write is 6 and read is 7 here, one lower than at the default version.
    EXPECT_EQ(g.call(1, 6, wil_acl_write(65), 513), (gateway_status{6, 1, true}));
    EXPECT_EQ(g.call(1, 6, wil_acl_write(64), 513), wil_done(6));
    EXPECT_EQ(g.call(1, 7), wil_done(7));
    const auto list = *g.data(1);
    // 64 * 8 + 1 = 513, so the count moves to 512 and the last entry ends at 63 * 8 + 7 = 511.
    ASSERT_EQ(list.size(), 513u);
    EXPECT_EQ(list[512], 64);
    EXPECT_EQ(list[511], 63);
}

TEST(WilGateway, ALoadOrEraseReachesTheManagersOfInstance0sPortsAndAResetCountsThere)
{
    gateway_under_test g;
    byte_vector load{0xF0, 0x00, 0x02, 0, 0, 0, 0, 0, 0x02, 0x40};
    const byte_vector file(64, 0x5C);
    // Ten bytes before the file and 64 of file make the 74 passed as the length.
    load.insert(load.end(), file.begin(), file.end());
    EXPECT_EQ(g.call(0, 11, load, 74), (gateway_status{11, 1, true})) << "not connected";
    // Port B alone is connected, so the file has to reach manager 1 and leave manager 0 empty.
    ASSERT_EQ(g.call(0, 3, {0, 1, 0, 2}), wil_done(3));
    ASSERT_EQ(g.call(0, 5, {1}), wil_done(5));
    EXPECT_EQ(g.call(1, 11, load, 74), (gateway_status{11, 1, true})) << "instance byte 0 only";
    EXPECT_EQ(g.call(0, 11, load, 74), wil_done(11));
    auto state = g.state();
    EXPECT_EQ(state.managers[1].configuration_file, file);
    EXPECT_TRUE(state.managers[0].configuration_file.empty());

    // The reset also takes instance 0 back to mode 2, which is why the erase below is refused
    // until Standby is set again.
    EXPECT_EQ(g.call(0, 27, {0xF0}), wil_done(27));
    state = g.state();
    EXPECT_EQ(state.managers[1].resets, 1u);
    EXPECT_EQ(state.managers[0].resets, 0u);
    EXPECT_EQ(state.networks[0].mode, 2);

    EXPECT_EQ(g.call(0, 12, {0xF0, 0x02}), (gateway_status{12, 1, true})) << "out of Standby";
    ASSERT_EQ(g.call(0, 5, {1}), wil_done(5));
    EXPECT_EQ(g.call(0, 12, {0xF0, 0x02}), wil_done(12));
    EXPECT_TRUE(g.state().managers[1].configuration_file.empty());
}

TEST(WilGateway, TheQueryFinishesAtItsSecondPollWithTheManagersRecord)
{
    gateway_under_test g;
    const byte_vector file(64, 0x33);
    byte_vector load{0xF0, 0x00, 0x02, 0, 0, 0, 0, 0, 0x02, 0x40};
    load.insert(load.end(), file.begin(), file.end());
    wil_into_standby(g);
    ASSERT_EQ(g.call(0, 11, load, 74), wil_done(11));
    // Operation 0 (set), port 0, two zero bytes and 16 key bytes.
    ASSERT_EQ(g.raw(0x3C, {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}).has_value(), true);

    // The call's own reply says finished at once; the query's progress shows in the polls.
    // Instance 2 was not connected and does not need to be.
    EXPECT_EQ(g.call(2, 9, {0}), wil_done(9));
    EXPECT_EQ(g.poll(), (gateway_status{9, 0, false}));
    EXPECT_EQ(g.poll(), wil_done(9));
    EXPECT_EQ(g.poll(), wil_done(9));
    const byte_vector expected{
        0x64, 0xF9, 0xC0, 0,    0, 0, 0,  1,                       // MAC
        0x64, 0xF9, 0xC0, 0,    0, 0, 0,  2,                       // peer
        0x00, 0x02, 0,    0,                                       // buffer count 512, gap
        0x00, 0x00, 0x00, 0x00,                                    // hash, replaced below
        0,    1,                                                   // dual, encryption
        1,    2,    3,    4,    5, 6, 7,  8, 9, 10, 11, 12, 13, 0, // nonce, gap
        3,    0,    3,    0,    0, 0, 27, 0,                       // 3.3.0.27
    };
    auto record = *g.data(2);
    ASSERT_EQ(record.size(), 48u);
    // The hash is checked for being nonzero and then cleared, so that the other 44 bytes can be
    // compared exactly.
    EXPECT_NE(get_u32(record, 20), 0u) << "a loaded file gives a hash";
    set_u32(record, 20, 0);
    EXPECT_EQ(record, expected);

    // Port B's record: no file, no key.
    EXPECT_EQ(g.call(2, 9, {1}), wil_done(9));
    record = *g.data(2);
    EXPECT_EQ(get_u32(record, 20), 0u);
    EXPECT_EQ(record[25], 0);
    // Port B's address ends in 2, the one port A's record gave as its peer.
    EXPECT_EQ(record[7], 2);
    EXPECT_EQ(g.call(2, 9, {2}), (gateway_status{9, 1, true})) << "two ports only";
}

TEST(WilGateway, AQueryOfAPortOnAnExternalSwitchNeverFinishes)
{
    gateway_under_test g;
    // Settings byte 108 puts port A on the external switch, so its query is accepted but stays
    // unfinished.
    g.settings_[108] = 0x01;
    EXPECT_EQ(g.call(2, 9, {0}), wil_done(9));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(g.poll(), (gateway_status{9, 0, false})) << i;
    // A new query takes the place of the unfinished one and ends at its own second poll.
    EXPECT_EQ(g.call(2, 9, {1}), wil_done(9));
    g.poll();
    EXPECT_EQ(g.poll(), wil_done(9)) << "port B stays onboard";
}

TEST(WilGateway, KeysAreKeptPerPortAndNeverSentBack)
{
    gateway_under_test g;
    byte_vector set{0, 1, 0, 0};
    for (std::uint8_t i = 0; i < 16; ++i)
        set.push_back(static_cast<std::uint8_t>(0xA0 + i));
    // The expected reply is operation, port, flag and zeros up to 20 bytes, so an echoed key byte
    // would fail the comparison. The flag tells whether the port holds a key once the operation is
    // done.
    const auto answer = [](std::uint8_t operation, std::uint8_t port, std::uint8_t flag) {
        byte_vector out{operation, port, flag, 0};
        out.resize(20, 0);
        return out;
    };
    // Operation 1 asks whether port 1 has a key; 0 sets it and 2 clears it.
    const byte_vector check_b{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(g.body(0x3C, check_b, 0x3C), answer(1, 1, 0));
    EXPECT_EQ(g.body(0x3C, set, 0x3C), answer(0, 1, 1));
    EXPECT_EQ(g.body(0x3C, check_b, 0x3C), answer(1, 1, 1));
    EXPECT_TRUE(g.state().managers[1].key_set);
    EXPECT_FALSE(g.state().managers[0].key_set);
    byte_vector clear = check_b;
    clear[0] = 2;
    EXPECT_EQ(g.body(0x3C, clear, 0x3C), answer(2, 1, 0));
    EXPECT_FALSE(g.state().managers[1].key_set);
    EXPECT_FALSE(g.raw(0x3C, {1, 1, 0, 0})) << "a short record";
}

TEST(WilGateway, FaultSwitchesSpoilTheirAnswers)
{
    // Faults name functions without the offset, so 2 and 26 silence codes 3 and 27. The silenced
    // connect is not carried out either.
    gateway_under_test unanswered(default_wil_version, {.unanswered_functions = {2, 26}});
    EXPECT_FALSE(unanswered.call(0, 3, {1, 0, 0, 2}));
    EXPECT_FALSE(unanswered.state().networks[0].connected());
    EXPECT_FALSE(unanswered.call(0, 27, {0xF0}));
    EXPECT_EQ(unanswered.call(0, 4), wil_done(4));

    // Function 4, sent as code 5, is answered with status 7.
    gateway_under_test refused(default_wil_version, {.refused_functions = {{4, 7}}});
    EXPECT_EQ(refused.call(0, 5, {1}), (gateway_status{5, 7, true}));
    EXPECT_EQ(refused.call(0, 6), wil_done(6));
    EXPECT_EQ(refused.data(0), byte_vector{2}) << "the refused mode was not set";

    // Function calls are still answered here; polls, data requests and key records are not.
    gateway_under_test silent(default_wil_version, {.silent_status = true, .silent_data = true, .silent_key = true});
    EXPECT_EQ(silent.call(0, 6), wil_done(6));
    EXPECT_FALSE(silent.poll());
    EXPECT_FALSE(silent.data(0));
    EXPECT_FALSE(silent.raw(0x3C, byte_vector(20, 0)));

    // Polls report 0x42 in place of code 9, and the second one, which would otherwise finish, does
    // not.
    gateway_under_test stuck(default_wil_version, {.query_never_finishes = true, .query_poll_code = 0x42});
    EXPECT_EQ(stuck.call(2, 9, {0}), wil_done(9));
    EXPECT_EQ(stuck.poll(), (gateway_status{0x42, 0, false}));
    EXPECT_EQ(stuck.poll(), (gateway_status{0x42, 0, false}));

    gateway_under_test short_record(default_wil_version, {.query_bytes = 47});
    EXPECT_EQ(short_record.call(2, 9, {0}), wil_done(9));
    EXPECT_EQ(short_record.data(2)->size(), 47u);

    gateway_under_test short_list(default_wil_version, {.acl_bytes = 300, .acl_count = 40});
    wil_into_standby(short_list);
    EXPECT_EQ(short_list.call(0, 8), wil_done(8));
    EXPECT_EQ(short_list.data(0)->size(), 300u);
    // The count byte claims 40 entries although nothing was written to the list.
    gateway_under_test counted(default_wil_version, {.acl_count = 40});
    wil_into_standby(counted);
    EXPECT_EQ(counted.call(0, 8), wil_done(8));
    EXPECT_EQ(counted.data(0)->at(496), 40);
}

TEST(WilGateway, LateKeyOperationsAndFunctionsAreAnsweredThatMuchLater)
{
    using std::chrono::milliseconds;
    auto profile = model_profile("wbms", "J80001");
    // Operation 0, the set, is delayed; the check, operation 1, is not.
    profile.wil_gateway->late_key_operations = {{0, milliseconds{250}}};
    // Disconnect, numbered one higher on this version.
    profile.wil_gateway->late_functions = {{3, milliseconds{300}}};
    simulated_device device(profile);
    byte_vector set(20, 0);
    set[1] = 1;
    byte_vector check = set;
    check[0] = 1;
    const auto late = device.deliveries(test::extended_packet_of(0x3C, set));
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0].pause, milliseconds{250});
    EXPECT_TRUE(device.wil_snapshot()->managers[1].key_set) << "kept at once, answered later";
    const auto prompt = device.deliveries(test::extended_packet_of(0x3C, check));
    ASSERT_EQ(prompt.size(), 1u);
    EXPECT_EQ(prompt[0].pause, milliseconds{0});
    const auto call = device.deliveries(test::extended_packet_of(0x2F, byte_vector{0, 0, 1, 0, 6}));
    ASSERT_EQ(call.size(), 1u);
    EXPECT_EQ(call[0].pause, milliseconds{0});
    const auto disconnect = device.deliveries(test::extended_packet_of(0x2F, byte_vector{0, 0, 1, 0, 4}));
    ASSERT_EQ(disconnect.size(), 1u);
    EXPECT_EQ(disconnect[0].pause, milliseconds{300});
}

TEST(WilGateway, TheWbmsModelCarriesTheGatewayAndItsWilRecord)
{
    const auto profile = model_profile("wbms", "J80001");
    ASSERT_TRUE(profile.wil_gateway);
    const auto wil = std::find_if(profile.components.begin(), profile.components.end(),
                                  [](const component_version& c) { return c.identifier == 0x77; });
    ASSERT_NE(wil, profile.components.end());
    EXPECT_EQ(wil->version, 0x0303001Bu);
    EXPECT_FALSE(model_profile("toven2", "X60001").wil_gateway);

    auto changed = profile;
    // An existing WIL record is replaced, so the count stays the same; passing no version removes
    // it.
    set_wil_version(changed, 0x01020304);
    EXPECT_EQ(changed.components.size(), profile.components.size());
    EXPECT_EQ(changed.components.back().version, 0x01020304u);
    set_wil_version(changed, std::nullopt);
    EXPECT_EQ(changed.components.size(), profile.components.size() - 1);
}

} // namespace
} // namespace zar::devsim
