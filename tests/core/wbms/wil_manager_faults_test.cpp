// The WIL manager operations against a gateway that refuses, stays silent or answers short: what
// is still sent, what is logged and that every connection is closed again.

#include "tests/core/wbms/wil_gateway_link.hpp"
#include "tests/support/temp_folder.hpp"

#include <fstream>

namespace zar::core::wbms_tests {
namespace {

// A test opens a simulated gateway, often with faults in its profile, runs WIL manager operations
// on it and compares the requests the gateway heard, the logged lines and the gateway's own state.
// Tests with a table open a new gateway for each row and close it at the end. Function codes in a
// fault profile are the base codes; on the default version a request carries the code plus one, so
// a fault on 7 hits the request that carries 8.
class WilFaults : public wil_gateway_link {
protected:
    // The default version has room for 62 list entries and raises function codes by one. Tests
    // that need the 64-entry layout pass wil_wide_acl instead.
    void open_with(devsim::wil_gateway_profile faults,
                   std::optional<std::uint32_t> version = devsim::default_wil_version)
    {
        open(gateway(version, std::move(faults)));
    }

    // The size is part of the name, so files of different sizes can lie side by side in one test,
    // as the 63-byte and the empty one do. The stream is a local that closes on return, so the
    // caller gets the path of a complete file.
    std::filesystem::path file_of(std::size_t size)
    {
        const auto path = folder.path() / ("config-" + std::to_string(size) + ".cfg");
        std::ofstream out(path, std::ios::binary);
        out << std::string(size, 'c');
        return path;
    }

    test_support::temp_folder folder;
};

TEST_F(WilFaults, WithoutAWilRecordNothingThatNeedsTheOffsetSendsAnything)
{
    // With no version there is no offset to add to the function codes, so the seven calls below
    // must each stop before a first request. The file given to the load has its full 64 bytes,
    // which leaves the version as the only thing it can fail on.
    open(gateway(std::nullopt));
    auto wil = manager();
    EXPECT_FALSE(wil.get_wil_version());
    EXPECT_FALSE(wil.reset_manager(0));
    EXPECT_FALSE(wil.query_wil_manager_info(0));
    EXPECT_FALSE(wil.refresh_acl(0, wil_instance::wil_1));
    EXPECT_FALSE(wil.update_acl(0, wil_instance::wil_1, {}));
    EXPECT_FALSE(wil.erase_wil_manager_config(0));
    EXPECT_FALSE(wil.load_wil_manager_config(0, file_of(64)));
    EXPECT_TRUE(traffic().empty());
    EXPECT_EQ(lines(event_level::error), std::vector<std::string>(7, "Failed to get current WIL version."));
}

// Each step of the connection frame failing, by the function the gateway leaves unanswered: the
// requests up to it and the closing disconnect, which is always tried.
TEST_F(WilFaults, AFailingStepEndsTheFrameWithADisconnect)
{
    struct frame_case {
        const char* name;
        // The base code of the function left unanswered. The requests in `sent` show it raised by
        // one: 5, the get mode, goes out as 6.
        std::uint8_t silent;
        std::vector<request> sent;
        std::string failure;
    };
    // Offset 1, network 0, port A on and port B off: what refresh_acl sends for port 0 before its
    // own request. The last two rows start with it because they fail only after Standby is
    // reached.
    const std::vector<request> standby = into_standby(1, 0, 1, 0);
    const frame_case cases[] = {
        {"connect", 2, {connect(1, 0, 1, 0), disconnect(1, 0)}, "Failed to connect to WIL managers."},
        {"get mode",
         5,
         {connect(1, 0, 1, 0), call({0, 0, 1, 0, 6}), disconnect(1, 0)},
         "Failed to send get mode command."},
        {"set mode", 4, joined({connect(1, 0, 1, 0)}, joined(get_mode(1, 0), {set_standby(1, 0), disconnect(1, 0)})),
         "Failed to set mode to Standby."},
        {"work", 7, joined(standby, {call({0, 0, 1, 0, 8}), disconnect(1, 0)}), "Failed to refresh ACL."},
        {"closing disconnect", 3, joined(standby, {call({0, 0, 1, 0, 8}), data_of(0), disconnect(1, 0)}),
         "Failed to disconnect from WIL managers."},
    };
    // The log is not cleared between rows, so each row searches the lines collected so far for its
    // own message; no two rows expect the same text. The last row fails although the list data was
    // already requested: the result counts only if the closing disconnect is answered too.
    for (const auto& c : cases) {
        open_with({.unanswered_functions = {c.silent}});
        EXPECT_FALSE(manager().refresh_acl(0, wil_instance::wil_1)) << c.name;
        EXPECT_EQ(traffic(), c.sent) << c.name;
        const auto errors = lines(event_level::error);
        EXPECT_NE(std::find(errors.begin(), errors.end(), c.failure), errors.end()) << c.name;
        library->close();
    }
}

TEST_F(WilFaults, AModeThatDoesNotChangeFailsStandby)
{
    // Status 0 is no refusal, yet the mode stays as it was. The reply to the set-mode request
    // therefore shows nothing wrong, and the failure appears only when the mode is read again.
    open_with({.refused_functions = {{4, 0}}});
    EXPECT_FALSE(manager().update_acl(0, wil_instance::wil_1, {}));
    EXPECT_EQ(lines(event_level::error), std::vector<std::string>{"Setting mode to Standby failed to adhere."});
    EXPECT_EQ(traffic().back(), disconnect(1, 0));
    // The update carried an empty list, so had it got through, the gateway would hold 0 entries
    // and not the 2 it started with.
    EXPECT_EQ(state().networks[0].acl.size(), 2u) << "nothing written";
}

TEST_F(WilFaults, AFailedGetModeIsReportedTwiceAsTheFrameHasIt)
{
    // The get-mode call itself is answered; only the request that fetches its data is not. That
    // one missing reply gives two error lines, the first for the fetch and the second for the
    // message left without enough data.
    open_with({.silent_data = true});
    EXPECT_FALSE(manager().erase_wil_manager_config(0));
    EXPECT_EQ(lines(event_level::error),
              (std::vector<std::string>{"Failed to get mode data.", "Insufficient data in mode message."}));
}

// A refusal (non-zero status) of a step that changes the managers fails it, logged with its status.
TEST_F(WilFaults, ARefusedWriteLoadEraseOrResetFails)
{
    struct refusal_case {
        const char* name;
        std::uint8_t function;
        std::function<bool(wil_manager&)> run;
        std::string failure;
        // Whether a reset request must have gone out. "erase" and "reset after erase" run the same
        // operation: refused at 11 it stops before the reset, refused at 26 the erase has passed
        // and the reset is sent.
        bool resets;
    };
    const refusal_case cases[] = {
        {"list write", 6, [](wil_manager& wil) { return wil.update_acl(0, wil_instance::wil_1, {}); },
         "Failed to update ACL.", false},
        {"load", 10, [this](wil_manager& wil) { return wil.load_wil_manager_config(0, file_of(64)); },
         "Failed to write config file to manager on SPI 1...", false},
        {"erase", 11, [](wil_manager& wil) { return wil.erase_wil_manager_config(0); },
         "Failed to erase config file from manager on SPI 1...", false},
        {"reset after erase", 26, [](wil_manager& wil) { return wil.erase_wil_manager_config(0); },
         "Failed to reset manager on SPI 1.", true},
        {"reset", 26, [](wil_manager& wil) { return wil.reset_manager(0); }, "Failed to reset manager on SPI 1.", true},
        {"list read", 7, [](wil_manager& wil) { return wil.refresh_acl(0, wil_instance::wil_1).has_value(); },
         "Failed to refresh ACL.", false},
    };
    for (const auto& c : cases) {
        // Status 0x21 is 33 in decimal, the form in which the log line prints it.
        open_with({.refused_functions = {{c.function, 0x21}}});
        auto wil = manager();
        EXPECT_FALSE(c.run(wil)) << c.name;
        EXPECT_EQ(lines(event_level::error), (std::vector<std::string>{c.failure, "WIL returned status 33."}))
            << c.name;
        const auto sent = traffic();
        // The reset has base code 26, so it goes out as 27, at index 4 of the data. The size is
        // tested first so that a shorter request is not read past its end.
        const bool reset_sent = std::any_of(sent.begin(), sent.end(), [](const request& r) {
            return r.id == 0x2F && r.data.size() > 4 && r.data[4] == 27;
        });
        EXPECT_EQ(reset_sent, c.resets) << c.name;
        // The disconnect is checked twice: the request was the last one sent, and the gateway's
        // state shows that it took effect.
        EXPECT_EQ(sent.back(), disconnect(1, 0)) << c.name;
        EXPECT_FALSE(state().networks[0].connected()) << c.name;
        library->close();
        log.clear();
    }
}

TEST_F(WilFaults, ListDataTooShortForItsCountFails)
{
    struct list_case {
        const char* name;
        devsim::wil_gateway_profile faults;
        std::string failure;
    };
    // On the default version the list is 62 entries of 8 bytes, 496 in all, followed by the count
    // at index 496, which makes 497 bytes. A count of 63 asks for 63 * 8 = 504 bytes, 7 more than
    // there are. With 496 bytes the entries are whole but the count is missing. An empty reply has
    // a message of its own.
    const list_case cases[] = {
        {"count 63 in 497 bytes", {.acl_count = 63}, "Insufficient data in MAC address buffer."},
        {"cut before the count", {.acl_bytes = 496}, "Insufficient data in MAC address buffer."},
        {"no data", {.acl_bytes = 0}, "Insufficient data in ACL message."},
    };
    for (const auto& c : cases) {
        open_with(c.faults);
        EXPECT_FALSE(manager().refresh_acl(0, wil_instance::wil_1)) << c.name;
        EXPECT_EQ(lines(event_level::error), std::vector<std::string>{c.failure}) << c.name;
        EXPECT_EQ(traffic().back(), disconnect(1, 0)) << c.name;
        library->close();
        log.clear();
    }
}

// A count the entry area in front of it cannot hold, however long the data after it.
TEST_F(WilFaults, ACountPastTheListAreaIsRefusedWithAWarning)
{
    struct area_case {
        const char* name;
        std::uint32_t version;
        devsim::wil_gateway_profile faults;
        std::string warning;
    };
    // These replies are long enough for their counts: 504 bytes for 63, 560 of 600 for 70 and 520
    // of 600 for 65. The length check lets them pass, so the limit of the layout has to refuse
    // them. Without it, entry 62 on the default version would be read from byte 496, where the
    // count itself sits.
    const area_case cases[] = {
        {"63 in 504 bytes",
         devsim::default_wil_version,
         {.acl_bytes = 504, .acl_count = 63},
         "ACL count 63 is more than the 62 entries the list holds; the list is refused."},
        {"70 in 600 bytes",
         devsim::default_wil_version,
         {.acl_bytes = 600, .acl_count = 70},
         "ACL count 70 is more than the 62 entries the list holds; the list is refused."},
        {"65 in 600 bytes on 1.1.0.12",
         wil_wide_acl,
         {.acl_bytes = 600, .acl_count = 65},
         "ACL count 65 is more than the 64 entries the list holds; the list is refused."},
    };
    for (const auto& c : cases) {
        open_with(c.faults, c.version);
        EXPECT_FALSE(manager().refresh_acl(0, wil_instance::wil_1)) << c.name;
        EXPECT_EQ(lines(event_level::warning), std::vector<std::string>{c.warning}) << c.name;
        // This refusal logs a warning and no error, which also shows that the length check did not
        // end the read first.
        EXPECT_TRUE(lines(event_level::error).empty()) << c.name;
        EXPECT_EQ(traffic().back(), disconnect(c.version == wil_wide_acl ? 0 : 1, 0)) << c.name;
        library->close();
        log.clear();
    }
}

TEST_F(WilFaults, SixtyTwoEntriesAreReadWhereTheCountSitsAt496)
{
    // 62 is the largest count that fits, since 62 * 8 = 496 and the last entry ends right before
    // the count. The gateway holds two real entries, so entry 1 is the second of them, and entry
    // 61, bytes 488 to 495, must come out as zeros.
    open_with({.acl_count = 62});
    const auto list = manager().refresh_acl(0, wil_instance::wil_1);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 62u);
    EXPECT_EQ((*list)[1], (acl_entry{0x64, 0xF9, 0xC0, 0, 0, 0, 1, 2}));
    EXPECT_EQ((*list)[61], acl_entry{});
}

TEST_F(WilFaults, TheCountIsLookedForWhereTheVersionPutsIt)
{
    // A gateway on 1.1.0.12 puts the count at 512: read at 496 it would be a zero entry byte.
    open_with({}, wil_wide_acl);
    EXPECT_EQ(manager().refresh_acl(0, wil_instance::wil_1)->size(), 2u);
    library->close();
    // 497 bytes are a whole reply on the default version. Here the count sits at 512, so the same
    // length ends before it.
    open_with({.acl_bytes = 497}, wil_wide_acl);
    EXPECT_FALSE(manager().refresh_acl(0, wil_instance::wil_1));
    EXPECT_TRUE(logged("Insufficient data in MAC address buffer.", event_level::error));
}

TEST_F(WilFaults, MoreEntriesThanTheRequestHoldsAreRefusedBeforeAnythingIsSent)
{
    open();
    // 65 is one more than the request has room for. That limit does not depend on the gateway, so
    // not even a connect is sent.
    EXPECT_FALSE(manager().update_acl(0, wil_instance::wil_1, std::vector<acl_entry>(65)));
    EXPECT_TRUE(traffic().empty());
    EXPECT_EQ(lines(event_level::error), std::vector<std::string>{"Too many ACL entries: at most 64 can be written."});
    // 63 fit the request but not this gateway's list, which refuses them.
    EXPECT_FALSE(manager().update_acl(0, wil_instance::wil_1, std::vector<acl_entry>(63)));
    EXPECT_EQ(state().networks[0].acl.size(), 2u);
}

TEST_F(WilFaults, QueryFailures)
{
    struct query_case {
        const char* name;
        devsim::wil_gateway_profile faults;
        std::vector<std::string> errors;
        bool timed_out;
    };
    // The rows stop the query at different points: the function named in the status reply, the
    // length of the data, the fetch of the data, the first call and the end of the polling. Only
    // the last ends without an error line, so it expects an empty list and the time-out notice.
    const query_case cases[] = {
        {"another function", {.query_poll_code = 5}, {"WIL returned incorrect function type."}, false},
        {"47 bytes", {.query_bytes = 47}, {"Insufficient data in WIL config query."}, false},
        {"no data", {.silent_data = true}, {"Failed to obtain WIL config query data."}, false},
        {"unsent", {.unanswered_functions = {8}}, {"Failed to send WIL config query."}, false},
        {"never finished", {.query_never_finishes = true}, {}, true},
    };
    for (const auto& c : cases) {
        open_with(c.faults);
        EXPECT_FALSE(manager().query_wil_manager_info(0)) << c.name;
        EXPECT_EQ(lines(event_level::error), c.errors) << c.name;
        // Compared with the flag, so a row that fails for another reason must also not log a
        // time-out. This needs the log cleared after each row.
        EXPECT_EQ(logged("WIL config query timed out.", event_level::info), c.timed_out) << c.name;
        library->close();
        log.clear();
    }
}

TEST_F(WilFaults, AQueryThatNeverFinishesEndsAfterTwoOrThreePolls)
{
    open_with({.query_never_finishes = true});
    EXPECT_FALSE(manager().query_wil_manager_info(0));
    const auto sent = traffic();
    const auto polls = std::count(sent.begin(), sent.end(), status_poll);
    // Two or three polls both pass: the query has to ask more than once and then give up, and the
    // test does not depend on the exact number.
    EXPECT_GE(polls, 2);
    EXPECT_LE(polls, 3);
    EXPECT_EQ(lines(event_level::info).back(), "WIL config query timed out.");
    EXPECT_TRUE(logged("WIL config query still processing...", event_level::info));
}

TEST_F(WilFaults, AnExternalSwitchKeepsTheQueryRunning)
{
    auto profile = gateway();
    // The OR sets the lowest bit and keeps the rest of the byte. With it set, the query for port 1
    // runs into the time-out while the one for port 0 still finishes.
    profile.settings[109] |= 1;
    open(profile);
    EXPECT_FALSE(manager().query_wil_manager_info(1));
    EXPECT_TRUE(logged("WIL config query timed out.", event_level::info));
    log.clear();
    EXPECT_TRUE(manager().query_wil_manager_info(0)) << "port A is onboard";
}

TEST_F(WilFaults, ASilentStatusRequestEndsTheQuery)
{
    // A status request without a reply is not repeated, unlike one whose reply says the query is
    // still running. The end is logged twice: an error for the missing reply, then the same
    // time-out notice as for a query that never finishes.
    open_with({.silent_status = true});
    EXPECT_FALSE(manager().query_wil_manager_info(0));
    const auto sent = traffic();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), status_poll), 1);
    EXPECT_EQ(lines(event_level::error), std::vector<std::string>{"Failed to check WIL config query status."});
    EXPECT_EQ(lines(event_level::info).back(), "WIL config query timed out.");
}

TEST_F(WilFaults, KeyRequestsThatFailSayWhich)
{
    open_with({.silent_key = true});
    auto wil = manager();
    EXPECT_FALSE(wil.is_spi_port_key_set(0));
    EXPECT_EQ(lines(event_level::error), std::vector<std::string>{"Failed to check if key is set on SPI port 1."});
    log.clear();
    // The set and the clear fail because the device is closed by now, not because the gateway is
    // silent. Calls count ports from 0 and the log from 1, so port 1 is reported as SPI port 2.
    library->close();
    EXPECT_FALSE(wil.set_spi_port_key(1, {}));
    EXPECT_FALSE(wil.clear_spi_port_key(0));
    EXPECT_EQ(lines(event_level::error),
              (std::vector<std::string>{"Failed to set key on SPI port 2.", "Failed to clear key on SPI port 1."}));
}

// The key reply names no port: a set's or clear's reply that comes late must not answer the check
// that follows it. Each check's own reply comes later still, so a check that takes any key reply
// takes the set's or clear's.
TEST_F(WilFaults, ALateKeyReplyAnswersOnlyItsOwnRequest)
{
    // Operation 0 is the set, 1 the check and 2 the clear. The delays are short enough for the
    // requests to succeed, as the empty error log at the end confirms.
    open_with({.late_key_operations = {{0, 250ms}, {1, 200ms}, {2, 250ms}}});
    auto wil = manager();
    ASSERT_TRUE(wil.set_spi_port_key(1, {0x11}));
    // The port without a key is asked first, straight after the set on the other port, so an
    // answer that belongs to port 1 could show up here as true.
    EXPECT_FALSE(wil.is_spi_port_key_set(0));
    EXPECT_TRUE(wil.is_spi_port_key_set(1));
    ASSERT_TRUE(wil.clear_spi_port_key(1));
    EXPECT_FALSE(wil.is_spi_port_key_set(1));
    EXPECT_TRUE(lines(event_level::error).empty());
}

// A key reply that comes after its request timed out, as on a gateway 700 ms late, names no port: it
// must not answer the next key request. SPI 2 holds a key, SPI 1 none.
TEST_F(WilFaults, AKeyReplyThatCameTooLateAnswersNoLaterCheck)
{
    struct late_case {
        const char* name;
        std::uint8_t operation;
    };
    const late_case cases[] = {{"set", 0}, {"check", 1}};
    for (const auto& c : cases) {
        open_with({.late_key_operations = {{c.operation, 700ms}}});
        auto wil = manager();
        const bool late_set = c.operation == 0;
        wil.set_spi_port_key(1, {0x11});
        // In the "set" row the late reply is the set's own. In the "check" row the set is answered
        // in time, so this extra check on port 1 leaves the late reply behind, one that would
        // report port 1's key as port 0's.
        if (!late_set)
            wil.is_spi_port_key_set(1);
        EXPECT_FALSE(wil.is_spi_port_key_set(0)) << c.name;
        // The check after a late set gets its own reply; after a late check every check is late.
        EXPECT_EQ(wil.is_spi_port_key_set(1), late_set) << c.name;
        library->close();
        log.clear();
    }
}

// A connect whose reply comes after both it and the closing disconnect timed out: the next
// connect does not take that reply for its own.
TEST_F(WilFaults, ALateConnectReplyAnswersNoLaterConnect)
{
    // The delay applies to every connect, so the second reset's own reply is late as well. A
    // successful connect in its log could therefore come only from the first one's reply.
    open_with({.late_functions = {{2, 1200ms}}});
    auto wil = manager();
    EXPECT_FALSE(wil.reset_manager(0));
    log.clear();
    EXPECT_FALSE(wil.reset_manager(0));
    EXPECT_FALSE(logged("Successfully connected to WIL managers", event_level::info));
    EXPECT_TRUE(logged("Failed to connect to WIL managers.", event_level::error));
}

// A gateway silent long enough for a key check and both catch-up probes to time out, then answering:
// once no late reply can come any more, requests go out again and are answered.
TEST_F(WilFaults, AGatewaySilentForAWhileIsAskedAgain)
{
    open_with({.silent_requests = 3});
    auto wil = manager();
    EXPECT_FALSE(wil.is_spi_port_key_set(0));
    EXPECT_FALSE(wil.set_spi_port_key(1, {0x11}));
    // The three requests are the check and the two probes. The set itself was not sent once the
    // probes stayed unanswered; it would have been the fourth.
    EXPECT_EQ(traffic().size(), 3u);
    forget();
    ASSERT_TRUE(wil.set_spi_port_key(1, {0x11}));
    EXPECT_TRUE(state().managers[1].key_set);
    // The silent requests are used up, and the set now goes out alone, without a probe before it.
    EXPECT_EQ(traffic().size(), 1u);
    EXPECT_TRUE(wil.is_spi_port_key_set(1));
    EXPECT_TRUE(wil.reset_manager(0));
    EXPECT_EQ(lines(event_level::error), (std::vector<std::string>{"Failed to check if key is set on SPI port 1.",
                                                                   "Failed to set key on SPI port 2."}));
}

// What one connection left unanswered cannot be answered on the next: the device opened again asks
// at once, with no request sent first to catch up.
TEST_F(WilFaults, RequestsLeftUnansweredEndWithTheirConnection)
{
    open_with({.silent_requests = 1});
    auto wil = manager();
    EXPECT_FALSE(wil.is_spi_port_key_set(0));
    library->close();
    // The same manager is kept over the close and the reopening, so anything still remembered of
    // the unanswered check would show. After forget() a single request means the set went first; a
    // probe would make it two.
    ASSERT_TRUE(library->open(0, proceed));
    forget();
    ASSERT_TRUE(wil.set_spi_port_key(0, {0x11}));
    const auto sent = traffic();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x3C);
}

TEST_F(WilFaults, AConfigFileIsCheckedBeforeAnythingIsSent)
{
    // A folder passes the existence check and fails only on opening, so it logs one line where the
    // missing file logs two.
    std::filesystem::create_directory(folder.path() / "folder.cfg");
    struct file_case {
        const char* name;
        std::filesystem::path path;
        std::vector<std::string> errors;
    };
    const file_case cases[] = {
        {"missing", folder.path() / "missing.cfg", {"Config file does not exist.", "Failed to open config file."}},
        {"a folder", folder.path() / "folder.cfg", {"Failed to open config file."}},
        {"63 bytes", file_of(63), {"Config file holds fewer than 64 bytes."}},
        {"empty", file_of(0), {"Config file holds fewer than 64 bytes."}},
    };
    open();
    for (const auto& c : cases) {
        EXPECT_FALSE(manager().load_wil_manager_config(0, c.path)) << c.name;
        EXPECT_TRUE(traffic().empty()) << c.name;
        EXPECT_EQ(lines(event_level::error), c.errors) << c.name;
        log.clear();
    }
}

TEST_F(WilFaults, ALongerFileSendsItsFirst64BytesWithAWarning)
{
    open();
    const auto path = folder.path() / "long.cfg";
    {
        // The inner block closes the stream, so all 65 bytes are in the file before the load reads
        // it. The last byte differs from the others, so taking the wrong 64 would show in the
        // stored configuration.
        std::ofstream out(path, std::ios::binary);
        out << std::string(64, 'a') << 'b';
    }
    ASSERT_TRUE(manager().load_wil_manager_config(0, path));
    EXPECT_EQ(state().managers[0].configuration_file, bytes(64, 'a'));
    EXPECT_EQ(lines(event_level::warning),
              std::vector<std::string>{"Config file holds more than 64 bytes; only the first 64 are loaded."});
    log.clear();
    // Exactly 64 bytes is the edge between the two messages: not too few, and nothing left over to
    // warn about.
    ASSERT_TRUE(manager().load_wil_manager_config(0, file_of(64)));
    EXPECT_TRUE(lines(event_level::warning).empty());
}

} // namespace
} // namespace zar::core::wbms_tests
