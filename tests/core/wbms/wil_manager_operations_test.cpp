// The WIL manager operations against a healthy simulated gateway: the exact requests, their
// effect on the gateway and the pauses taken.

#include "tests/core/wbms/wil_gateway_link.hpp"
#include "tests/support/temp_folder.hpp"
#include "zarorv/util/crc32.hpp"

#include <fstream>

namespace zar::core::wbms_tests {
namespace {

// Pairs a WIL version with the offset it gives to the function codes. Tests that loop over these
// cases check an operation both with and without the offset: the list read, base code 7, must go
// out as 7 on the first version and as 8 on the other two. The word packs the four version numbers
// one to a byte, highest first.
struct wil_version_case {
    std::uint32_t word;
    std::uint8_t offset;
};

const wil_version_case wil_versions[] = {
    {wil_before_offset, 0}, {wil_with_offset, 1}, {devsim::default_wil_version, 1}};

// What network 0 of the simulated gateway holds before a test writes to it.
const std::vector<acl_entry> wil_start_list = {{0x64, 0xF9, 0xC0, 0, 0, 0, 1, 1}, {0x64, 0xF9, 0xC0, 0, 0, 0, 1, 2}};

void wil_write_file(const std::filesystem::path& path, const bytes& content)
{
    // Binary mode keeps the content byte for byte; in text mode a platform may turn 0x0A into two
    // bytes.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
}

// Counts up from `from`, and the cast wraps 255 to 0. For 64 bytes from 0x40 it gives 0x40 to
// 0x7F, all different, so a shifted or reordered file does not compare equal.
bytes wil_counting(std::size_t n, std::uint8_t from)
{
    bytes out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(from + i);
    return out;
}

// Pauses can add up over several openings in one test. A test that loops over versions therefore
// notes their number first and compares only what since() gives for that round. `before` must not
// exceed the number of pauses taken so far.
class WilOperations : public wil_gateway_link {
protected:
    // The pauses taken after the first `before`.
    std::vector<std::chrono::steady_clock::duration> since(std::size_t before) const
    {
        // Held in one variable so that both iterators belong to the same container.
        const auto all = pauses();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }
};

TEST_F(WilOperations, TheVersionGivesTheFunctionOffset)
{
    for (const auto& [word, offset] : wil_versions) {
        open(gateway(word));
        // An offset of 0 is a valid answer and differs from having no version: an empty optional
        // does not compare equal to 0.
        EXPECT_EQ(manager().get_wil_version(), offset) << std::hex << word;
        EXPECT_TRUE(traffic().empty());
        library->close();
    }
    EXPECT_TRUE(logged("Successfully got current WIL version.", event_level::info));
}

TEST_F(WilOperations, ConnectCarriesThePortFlagsTheValueAndTheOffsetCode)
{
    struct port_case {
        std::uint8_t ports;
        std::uint8_t a, b;
    };
    // Selection 0 connects port A alone, 1 port B alone and 2 both.
    const port_case selections[] = {{0, 1, 0}, {1, 0, 1}, {2, 1, 1}};
    for (const auto& [word, offset] : wil_versions) {
        open(gateway(word));
        for (const auto& [ports, a, b] : selections) {
            for (const auto instance : {wil_instance::wil_1, wil_instance::wil_2}) {
                // Leaves only this round's connect in the traffic. The disconnect at the end of
                // the round releases the network, so the next selection starts unconnected.
                forget();
                const auto i = static_cast<std::uint8_t>(instance);
                EXPECT_TRUE(manager().connect_wil_manager(ports, 512, offset, instance));
                EXPECT_EQ(traffic(), std::vector<request>{connect(offset, i, a, b)}) << int(ports);
                EXPECT_EQ(state().networks[i].port_a, a != 0);
                EXPECT_EQ(state().networks[i].port_b, b != 0);
                EXPECT_TRUE(manager().disconnect_wil_managers(offset, instance));
                EXPECT_FALSE(state().networks[i].connected());
            }
        }
        library->close();
    }
}

TEST_F(WilOperations, TheAccessListIsReadInsideAStandbyConnection)
{
    for (const auto& [word, offset] : wil_versions) {
        open(gateway(word));
        const auto before = pauses().size();
        const auto list = manager().refresh_acl(0, wil_instance::wil_1);
        ASSERT_TRUE(list) << std::hex << word;
        EXPECT_EQ(*list, wil_start_list);
        // The list takes two requests: the call with code 7 plus the offset, then a separate one
        // that fetches the data. The disconnect follows only after both.
        const auto expected =
            joined(into_standby(offset, 0, 1, 0),
                   {call({0, 0, 1, 0, static_cast<std::uint8_t>(7 + offset)}), data_of(0), disconnect(offset, 0)});
        EXPECT_EQ(traffic(), expected);
        EXPECT_EQ(since(before), (std::vector<std::chrono::steady_clock::duration>{100ms, 100ms}));
        // The state is read after the disconnect, so Standby outlasts the connection that set it.
        EXPECT_EQ(state().networks[0].mode, 1);
        library->close();
    }
}

TEST_F(WilOperations, AWrittenListIsStoredAndReadBackInOrder)
{
    open();
    std::vector<acl_entry> entries;
    // 62 entries fill this version's list completely. The last two bytes follow i, from 0 and 0 up
    // to 3 and 61, so a lost or misplaced entry shows.
    for (std::uint8_t i = 0; i < 62; ++i)
        entries.push_back({0x64, 0xF9, 0xC0, 0, 0, 0, static_cast<std::uint8_t>(i >> 4), i});
    ASSERT_TRUE(manager().update_acl(2, wil_instance::wil_2, entries));
    const auto sent = traffic();
    ASSERT_EQ(sent.size(), 8u);
    // Six requests lead into Standby, so the write is at index 6 and the disconnect at 7. The
    // write has room for 64 entries although 62 are given: 5 bytes, the count and 64 * 8 = 512
    // make 518. Its first two bytes, low one first, are 0x0201 = 513, the number of bytes after
    // the function code. That code is 6 plus the offset.
    const request write = sent[6];
    EXPECT_EQ(write.data.size(), 518u);
    EXPECT_EQ(bytes(write.data.begin(), write.data.begin() + 6), (bytes{0x01, 0x02, 0x01, 0x01, 0x07, 62}));
    EXPECT_EQ(sent.front(), connect(1, 1, 1, 1));
    EXPECT_EQ(sent.back(), disconnect(1, 1));
    EXPECT_EQ(pauses(), (std::vector<std::chrono::steady_clock::duration>{100ms, 100ms}));
    // wil_2 is network 1, so the write must leave network 0 with its start list.
    EXPECT_EQ(state().networks[1].acl, entries);
    EXPECT_EQ(state().networks[0].acl, wil_start_list);

    EXPECT_EQ(manager().refresh_acl(2, wil_instance::wil_2), entries);
    ASSERT_TRUE(manager().update_acl(2, wil_instance::wil_2, {}));
    const auto empty = manager().refresh_acl(2, wil_instance::wil_2);
    ASSERT_TRUE(empty) << "a count of 0 is an empty list, not a failure";
    EXPECT_TRUE(empty->empty());
}

TEST_F(WilOperations, OnWil1_1_0_12TheListCountFollowsAllSixtyFourEntries)
{
    open(gateway(wil_wide_acl));
    // 64 * 8 = 512 bytes of entries put the count at index 512. Read at 496 it would be the first
    // byte of entry 62, which is 1 here, and the list would come back with one entry.
    std::vector<acl_entry> entries(64);
    for (std::uint8_t i = 0; i < 64; ++i)
        entries[i] = {1, 2, 3, 4, 5, 6, 7, i};
    ASSERT_TRUE(manager().update_acl(0, wil_instance::wil_1, entries));
    EXPECT_EQ(manager().refresh_acl(0, wil_instance::wil_1), entries);
}

TEST_F(WilOperations, TheQueryPollsUntilFinishedAndGivesTheManagersRecord)
{
    for (const auto& [word, offset] : wil_versions) {
        open(gateway(word));
        const auto before = pauses().size();
        const auto record = manager().query_wil_manager_info(1);
        ASSERT_TRUE(record) << std::hex << word;
        // The query runs without a connect, Standby or disconnect around it: one call naming port
        // 1, status polls until it has finished, then the fetch of the data. The two pauses
        // checked below belong to this round only.
        EXPECT_EQ(traffic(), (std::vector<request>{call({0, 0, 1, 2, static_cast<std::uint8_t>(8 + offset), 1}),
                                                   status_poll, status_poll, data_of(2)}));
        EXPECT_EQ(since(before), (std::vector<std::chrono::steady_clock::duration>{25ms, 10ms}));
        EXPECT_EQ(record->mac, (acl_entry{0x64, 0xF9, 0xC0, 0, 0, 0, 0, 2}));
        EXPECT_EQ(record->peer_mac, (acl_entry{0x64, 0xF9, 0xC0, 0, 0, 0, 0, 1}));
        EXPECT_EQ(record->sensor_buffer_count, 512);
        // No file is loaded and no key set yet, so the hash is 0 and encryption is off. The load
        // and key tests below see these change.
        EXPECT_EQ(record->configuration_hash, 0u);
        EXPECT_FALSE(record->dual_configuration);
        EXPECT_FALSE(record->encryption_enabled);
        EXPECT_EQ(record->nonce, (std::array<std::uint8_t, 13>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
        EXPECT_EQ(record->software_version, (std::array<std::uint16_t, 4>{static_cast<std::uint16_t>(word >> 24),
                                                                          static_cast<std::uint16_t>(word >> 16 & 0xFF),
                                                                          static_cast<std::uint16_t>(word >> 8 & 0xFF),
                                                                          static_cast<std::uint16_t>(word & 0xFF)}));
        library->close();
    }
    EXPECT_TRUE(logged("WIL config query data obtained.", event_level::info));
}

TEST_F(WilOperations, ALoadedFileReachesTheManagerAndResetsIt)
{
    for (const auto& [word, offset] : wil_versions) {
        open(gateway(word));
        test_support::temp_folder folder;
        const bytes file = wil_counting(64, 0x40);
        wil_write_file(folder.path() / "manager.cfg", file);
        ASSERT_TRUE(manager().load_wil_manager_config(1, folder.path() / "manager.cfg")) << std::hex << word;

        // 0x4A is 74: the 10 bytes that follow the function code here and the 64 of the file
        // appended below.
        bytes load{0x4A, 0x00, 0x01, 0x00, static_cast<std::uint8_t>(10 + offset), 0xF0, 0x00, 0x02, 0, 0, 0,
                   0,    0,    0x02, 0x40};
        load.insert(load.end(), file.begin(), file.end());
        EXPECT_EQ(traffic(),
                  joined(into_standby(offset, 0, 0, 1), {call(load), reset(offset, 0), disconnect(offset, 0)}));
        // One copy of the state for the checks that follow. The connection uses network 0 with
        // only port B on, so the file and the reset must reach managers[1] and leave managers[0]
        // untouched.
        const auto gateway_state = state();
        EXPECT_EQ(gateway_state.managers[1].configuration_file, file);
        EXPECT_EQ(gateway_state.managers[1].resets, 1u);
        EXPECT_TRUE(gateway_state.managers[0].configuration_file.empty());
        EXPECT_EQ(gateway_state.networks[0].mode, 2) << "a reset leaves Standby";
        EXPECT_TRUE(logged("Successfully wrote config file to manager on SPI 2...", event_level::info));

        const auto record = manager().query_wil_manager_info(1);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->configuration_hash, zarorv::CRC32::update(0, file.data(), 64));

        forget();
        ASSERT_TRUE(manager().erase_wil_manager_config(1));
        // The reset after the load took the network out of Standby, so the erase has to go the
        // whole way there again, set-mode request included.
        EXPECT_EQ(traffic(), joined(into_standby(offset, 0, 0, 1),
                                    {call({0, 0, 1, 0, static_cast<std::uint8_t>(11 + offset), 0xF0, 0x02}),
                                     reset(offset, 0), disconnect(offset, 0)}));
        EXPECT_TRUE(state().managers[1].configuration_file.empty());
        EXPECT_EQ(state().managers[1].resets, 2u);
        EXPECT_TRUE(logged("Successfully erased config file from manager on SPI 2...", event_level::info));
        library->close();
    }
}

TEST_F(WilOperations, ResetConnectsResetsPausesAndDisconnects)
{
    open();
    ASSERT_TRUE(manager().reset_manager(0));
    // A reset does not need Standby, so no mode request is sent and there is one pause where the
    // list operations take two.
    EXPECT_EQ(traffic(), (std::vector<request>{connect(1, 0, 1, 0), reset(1, 0), disconnect(1, 0)}));
    EXPECT_EQ(pauses(), (std::vector<std::chrono::steady_clock::duration>{100ms}));
    EXPECT_EQ(state().managers[0].resets, 1u);
    EXPECT_EQ(state().managers[1].resets, 0u);
    EXPECT_TRUE(logged("Resetting manager on SPI 1...", event_level::info));
    EXPECT_TRUE(logged("Successfully reset manager on SPI 1.", event_level::info));
}

TEST_F(WilOperations, AManagerAlreadyInStandbyGoesStraightToItsWork)
{
    open();
    auto wil = manager();
    // Connecting and setting Standby by single calls leaves out the disconnect and reset that end
    // an erase, so the next call finds the mode already set.
    ASSERT_TRUE(wil.connect_wil_manager(0, 512, 1, wil_instance::wil_1));
    ASSERT_TRUE(wil.set_to_standby(1, wil_instance::wil_1));
    forget();
    const auto lines_before = log.all().size();
    ASSERT_TRUE(wil.set_to_standby(1, wil_instance::wil_1));
    EXPECT_EQ(traffic(), get_mode(1, 0)) << "no set-mode request in Standby";
    EXPECT_EQ(log.all().size() - lines_before, 3u) << "get_mode's own lines only";

    forget();
    ASSERT_TRUE(wil.erase_wil_manager_config(0));
    // The erase sends its own connect although the network is still connected, reads the mode once
    // and skips the set-mode request. 0x0C is the erase code 11 plus the offset.
    EXPECT_EQ(traffic(), joined(joined({connect(1, 0, 1, 0)}, get_mode(1, 0)),
                                {call({0, 0, 1, 0, 0x0C, 0xF0, 0x02}), reset(1, 0), disconnect(1, 0)}));
}

TEST_F(WilOperations, KeysAreSetClearedAndCheckedButNeverLoggedOrSentBack)
{
    open();
    auto wil = manager();
    const std::array<std::uint8_t, 16> key{0xA5, 0x5A, 0xC3, 0x3C, 0xDE, 0xAD, 0xBE, 0xEF,
                                           0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    EXPECT_FALSE(wil.is_spi_port_key_set(1));
    ASSERT_TRUE(wil.set_spi_port_key(1, key));
    EXPECT_TRUE(wil.is_spi_port_key_set(1));
    EXPECT_FALSE(wil.is_spi_port_key_set(0));
    EXPECT_TRUE(state().managers[1].key_set);
    EXPECT_TRUE(wil.query_wil_manager_info(1)->encryption_enabled);
    ASSERT_TRUE(wil.clear_spi_port_key(1));
    EXPECT_FALSE(wil.is_spi_port_key_set(1));

    // A key request is 20 bytes: the operation (0 set, 1 check, 2 clear), the port, two zeros and
    // 16 key bytes. The check and the clear are filled up with zeros, so they carry nothing of the
    // key.
    bytes set{0, 1, 0, 0};
    set.insert(set.end(), key.begin(), key.end());
    bytes check{1, 1, 0, 0};
    check.resize(20);
    bytes clear{2, 1, 0, 0};
    clear.resize(20);
    const auto sent = traffic();
    const auto keys = std::count_if(sent.begin(), sent.end(), [](const request& r) { return r.id == 0x3C; });
    // Four checks, one set and one clear. The query in between goes out under another id and is
    // not counted.
    ASSERT_EQ(keys, 6);
    EXPECT_EQ(sent[0], (request{0x3C, check}));
    EXPECT_EQ(sent[1], (request{0x3C, set}));
    EXPECT_EQ(sent.back(), (request{0x3C, check}));
    EXPECT_EQ(sent[sent.size() - 2], (request{0x3C, clear}));

    // Nothing of the key comes back from the gateway either.
    for (const auto& record : library->driver().wire_log()) {
        // Requests to the gateway are passed over, since the set has to carry the key.
        if (!record.from_device)
            continue;
        // Only four bytes from the middle of the key are searched for, so a reply that repeats
        // just part of it is found too if it holds these.
        EXPECT_EQ(std::search(record.bytes.begin(), record.bytes.end(), key.begin() + 4, key.begin() + 8),
                  record.bytes.end());
    }
    for (const auto& [line, level] : log.all()) {
        for (const char* digits : {"A5", "a5", "DEAD", "dead", "5A", "EF"})
            EXPECT_EQ(line.find(digits), std::string::npos) << line;
    }
    EXPECT_TRUE(logged("Checking if key is set on SPI port 2...", event_level::info));
    EXPECT_TRUE(logged("SPI Port Key message received.", event_level::info));
}

} // namespace
} // namespace zar::core::wbms_tests
