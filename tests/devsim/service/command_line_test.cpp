/*
 * Checks how parse_command_line turns arguments into options and which message it throws for
 * arguments it refuses. The plain tests cover accepted lines: devices, port, help, paths, faults
 * and the HID socket. The parameterized test feeds one refused line per row and compares the whole
 * message, so the wording of an error is part of what is fixed here. The arguments are views of
 * string literals, which live for the whole run.
 */
#include "devsim/service/command_line.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zar::devsim {
namespace {

using args = std::vector<std::string_view>;

TEST(CommandLine, ReadsDevicesAndPortInBothForms)
{
    // Both spellings of an option mix in one line, and repeated --device options add up in the
    // order given. Port 0 is an accepted value, distinct from leaving the option out.
    const auto line = parse_command_line(args{"--device", "toven2:XQ0001", "--device=brelo4-2:V20001", "--port", "0"});
    EXPECT_EQ(line.devices, (std::vector<device_choice>{{"toven2", "XQ0001"}, {"brelo4-2", "V20001"}}));
    EXPECT_EQ(line.port, 0);
    EXPECT_FALSE(line.help);
    EXPECT_EQ(parse_command_line(args{"--port=4000", "--device", "toven2:X60001"}).port, 4000);
}

TEST(CommandLine, ServesOnTheServicesPortUnlessTold)
{
    EXPECT_EQ(parse_command_line(args{"--device", "toven2:X60001"}).port, 26741);
}

TEST(CommandLine, HelpNeedsNoDevice)
{
    // Without --help an empty device list is refused, as the first row of the refusal table shows.
    EXPECT_TRUE(parse_command_line(args{"--help"}).help);
    EXPECT_TRUE(parse_command_line(args{"-h"}).help);
}

TEST(CommandLine, ReadsTheKeyFileAndTheFirmwareFolderWhichNeedsNoDevice)
{
    const auto served = parse_command_line(args{"--device", "toven2:X60001", "--bootloader-keys", "a/keys.txt"});
    EXPECT_EQ(served.bootloader_keys, "a/keys.txt");
    EXPECT_FALSE(served.write_firmware);
    // Asking for firmware files lifts the need for a device, so the device list may stay empty.
    const auto writing = parse_command_line(args{"--write-firmware=out"});
    EXPECT_EQ(writing.write_firmware, "out");
    EXPECT_FALSE(writing.bootloader_keys);
    EXPECT_TRUE(writing.devices.empty());
}

TEST(CommandLine, FaultsAreOffUnlessAskedFor)
{
    const auto line = parse_command_line(args{"--device", "toven2:X60001"});
    EXPECT_FALSE(line.faulty());
    EXPECT_FALSE(line.faults.any());
    EXPECT_FALSE(line.byte_by_byte);
}

TEST(CommandLine, ReadsTheFaultsAndTheirSeed)
{
    // The values touch the top of two ranges: 1000 for the rates and 4294967295, the largest
    // 32-bit number, for the seed.
    const auto line =
        parse_command_line(args{"--device", "toven2:X60001", "--drop", "20", "--delay=30", "--garbage", "40",
                                "--frame-bursts", "1000", "--seed", "4294967295", "--byte-by-byte", "10"});
    EXPECT_EQ(line.faults.drop, 20u);
    EXPECT_EQ(line.faults.delay, 30u);
    EXPECT_EQ(line.faults.garbage, 40u);
    EXPECT_EQ(line.faults.frame_burst, 1000u);
    EXPECT_EQ(line.faults.seed, 4294967295u);
    EXPECT_EQ(line.byte_by_byte, std::chrono::milliseconds(10));
    EXPECT_TRUE(line.faulty());
    // Giving the option is what counts, not its value: a pause of 0 ms still makes the line
    // faulty, while leaving it out does not.
    EXPECT_TRUE(parse_command_line(args{"--device", "toven2:X60001", "--byte-by-byte", "0"}).faulty());
}

struct refusal {
    args arguments;
    std::string message;
};

// GoogleTest finds this overload through the type's namespace and shows the message as the row's
// value instead of a dump of its bytes.
void PrintTo(const refusal& row, std::ostream* out)
{
    *out << row.message;
}

class CommandLineRefusal : public ::testing::TestWithParam<refusal> {};

TEST_P(CommandLineRefusal, SaysWhatIsWrong)
{
    // Only std::invalid_argument is caught here; an exception of another type escapes and
    // GoogleTest reports it as a failure. FAIL marks the case where the line was accepted.
    try {
        parse_command_line(GetParam().arguments);
        FAIL() << "accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

// Number rows sit just outside a limit, such as 65536 for the port, 1001 for a rate and 4294967296
// for the seed, or carry trailing text such as 10ms. "--devices=" shows that an option's name must
// match whole. The SFP rows cover a missing socket, another model's prefix, a lower-case letter
// and a serial with 15 characters after SD, one more than the 14 allowed.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineRefusal,
    ::testing::Values(
        refusal{{}, "no device asked for: give at least one --device model:serial"},
        refusal{{"--device"}, "--device needs a value"},
        refusal{{"--device", "toven2"}, "--device takes model:serial, not 'toven2'"},
        refusal{{"--device", ":X60001"}, "--device takes model:serial, not ':X60001'"},
        refusal{{"--device", "toven2:"}, "--device takes model:serial, not 'toven2:'"},
        refusal{{"--device", "toven2:X60001", "--port", "65536"}, "--port takes a number from 0 to 65535, not '65536'"},
        refusal{{"--device", "toven2:X60001", "--port="}, "--port takes a number from 0 to 65535, not ''"},
        refusal{{"--device", "toven2:X60001", "--verbose"}, "unknown argument '--verbose'"},
        refusal{{"--device", "toven2:X60001", "--drop", "1001"}, "--drop takes a number from 0 to 1000, not '1001'"},
        refusal{{"--device", "toven2:X60001", "--garbage=-1"}, "--garbage takes a number from 0 to 1000, not '-1'"},
        refusal{{"--device", "toven2:X60001", "--seed", "4294967296"},
                "--seed takes a number from 0 to 4294967295, not '4294967296'"},
        refusal{{"--device", "toven2:X60001", "--byte-by-byte", "10ms"},
                "--byte-by-byte takes a number from 0 to 60000, not '10ms'"},
        refusal{{"--device", "toven2:X60001", "--delay"}, "--delay needs a value"},
        refusal{{"--device", "toven2:X60001", "--bootloader-keys"}, "--bootloader-keys needs a value"},
        refusal{{"--device", "toven2:X60001", "--bootloader-keys="}, "--bootloader-keys needs a path"},
        refusal{{"--write-firmware="}, "--write-firmware needs a path"},
        refusal{{"--devices=toven2:X60001"}, "unknown argument '--devices=toven2:X60001'"},
        refusal{{"--device", "sfp-km-a:SA0001"}, "the SFP model sfp-km-a needs --hid-socket PATH"},
        refusal{{"--hid-socket", "/tmp/s", "--device", "sfp-km-b:SA0001"},
                "the serial of an sfp-km-b is SB and up to 14 of 0-9 and A-Z, not SA0001"},
        refusal{{"--hid-socket", "/tmp/s", "--device", "sfp-km-c:SC0001a"},
                "the serial of an sfp-km-c is SC and up to 14 of 0-9 and A-Z, not SC0001a"},
        refusal{{"--hid-socket", "/tmp/s", "--device", "sfp-km-d:SD012345678901234"},
                "the serial of an sfp-km-d is SD and up to 14 of 0-9 and A-Z, not SD012345678901234"}));

TEST(CommandLine, ReadsTheHidSocketForSfpModules)
{
    // The serial has exactly 14 characters after SE, the longest accepted. The socket is needed
    // for the SFP module, yet a device of another kind may stand in the same line.
    const auto line = parse_command_line(
        args{"--device", "sfp-km-e:SE01234567890123", "--hid-socket=/tmp/zar/hid", "--device", "toven2:X60001"});
    EXPECT_EQ(line.hid_socket, "/tmp/zar/hid");
    EXPECT_EQ(line.devices.size(), 2u);
    EXPECT_NE(usage_text().find(" sfp-km-a sfp-km-b sfp-km-c sfp-km-d sfp-km-e\n"), std::string::npos);
}

} // namespace
} // namespace zar::devsim
