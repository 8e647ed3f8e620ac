/*
 * Turns the argument list into one command_line record in two stages: a loop matches each argument
 * against the options, then checks that need the whole line run, so options may stand in any
 * order. The option readers share an index, which they move onto a separate value so that the
 * loop's own step passes it. Each refusal leaves as std::invalid_argument through one helper, with
 * a text that names the option or value at fault.
 */
#include "devsim/service/command_line.hpp"

#include "devsim/models/model_profiles.hpp"
#include "devsim/sfp/sfp_model.hpp"

#include <charconv>
#include <limits>
#include <stdexcept>
#include <string>

namespace zar::devsim {
namespace {

[[noreturn]] void refuse_arguments(const std::string& message)
{
    throw std::invalid_argument(message);
}

// Splits at the first colon, so a serial may hold colons itself: "a:b:c" gives the model "a" and
// the serial "b:c". Neither side may be empty. Whether the model exists is not looked up here.
device_choice device_of(std::string_view value)
{
    const auto colon = value.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == value.size())
        refuse_arguments("--device takes model:serial, not '" + std::string(value) + "'");
    return {std::string(value.substr(0, colon)), std::string(value.substr(colon + 1))};
}

// The whole of `value` as a number from 0 to `most`.
std::uint32_t option_number(std::string_view option, std::string_view value, std::uint32_t most)
{
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // from_chars accepts no sign or leading blank for an unsigned type and stops at the first
    // character that is no digit, so the end test refuses "12x". A number beyond 32 bits comes
    // back as an error, and one that fits but is too large fails the last test, as 1001 does for a
    // rate.
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || number > most)
        refuse_arguments(std::string(option) + " takes a number from 0 to " + std::to_string(most) + ", not '" +
                         std::string(value) + "'");
    return number;
}

std::string path_of(std::string_view option, std::string_view value)
{
    if (value.empty())
        refuse_arguments(std::string(option) + " needs a path");
    return std::string(value);
}

// The value of an option given as "--name value" or "--name=value"; false when the argument at
// `at` is not that option.
bool take_value(std::string_view name, const std::vector<std::string_view>& arguments, std::size_t& at,
                std::string_view& value)
{
    const std::string_view argument = arguments[at];
    if (argument == name) {
        if (at + 1 == arguments.size())
            refuse_arguments(std::string(name) + " needs a value");
        // Only a separate value moves `at`. It is taken as it stands, even when it looks like an
        // option: "--port --help" hands "--help" to the number check, which refuses it.
        value = arguments[++at];
        return true;
    }
    // The '=' must come right after the name, so "--portable=1" does not pass for "--port".
    // "--port=" yields an empty value, which is left to the caller to judge.
    if (argument.size() > name.size() && argument.substr(0, name.size()) == name && argument[name.size()] == '=') {
        value = argument.substr(name.size() + 1);
        return true;
    }
    return false;
}

constexpr std::uint32_t per_mille = 1000;

// A fault option; false when the argument at `at` is none.
bool take_fault(const std::vector<std::string_view>& arguments, std::size_t& at, command_line& parsed)
{
    // Pointers to members let one loop fill these rates, so they share a range check and an error
    // text that names the option given.
    const struct {
        std::string_view name;
        unsigned chance_faults::*rate;
    } rates[] = {{"--drop", &chance_faults::drop},
                 {"--delay", &chance_faults::delay},
                 {"--garbage", &chance_faults::garbage},
                 {"--frame-bursts", &chance_faults::frame_burst}};
    std::string_view value;
    for (const auto& rate : rates) {
        if (take_value(rate.name, arguments, at, value)) {
            parsed.faults.*rate.rate = option_number(rate.name, value, per_mille);
            return true;
        }
    }
    if (take_value("--seed", arguments, at, value)) {
        // The seed may use the full 32 bits, unlike the rates, which end at 1000.
        parsed.faults.seed = option_number("--seed", value, std::numeric_limits<std::uint32_t>::max());
        return true;
    }
    if (take_value("--byte-by-byte", arguments, at, value)) {
        // At most one minute between bytes. 0 is accepted and still sets the optional, so faulty()
        // is true for it as well.
        parsed.byte_by_byte = std::chrono::milliseconds(option_number("--byte-by-byte", value, 60000));
        return true;
    }
    return false;
}

} // namespace

command_line parse_command_line(const std::vector<std::string_view>& arguments)
{
    command_line parsed;
    // A repeated option keeps its last value, while each --device adds to the list. That order
    // matters for SFP modules, which fill the carrier slots in the order given.
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        std::string_view value;
        // Help does not end the parsing: a bad argument after it is still refused, and only the
        // need for a device is waived.
        if (arguments[at] == "--help" || arguments[at] == "-h")
            parsed.help = true;
        else if (take_value("--device", arguments, at, value))
            parsed.devices.push_back(device_of(value));
        else if (take_value("--hid-socket", arguments, at, value))
            parsed.hid_socket = std::string(value);
        else if (take_value("--port", arguments, at, value))
            parsed.port = static_cast<std::uint16_t>(option_number("--port", value, 65535));
        else if (take_value("--bootloader-keys", arguments, at, value))
            parsed.bootloader_keys = path_of("--bootloader-keys", value);
        else if (take_value("--write-firmware", arguments, at, value))
            parsed.write_firmware = path_of("--write-firmware", value);
        else if (!take_fault(arguments, at, parsed))
            refuse_arguments("unknown argument '" + std::string(arguments[at]) + "'");
    }
    // Tested after the loop, because --help or --write-firmware may come behind anything else.
    if (parsed.devices.empty() && !parsed.help && !parsed.write_firmware)
        refuse_arguments("no device asked for: give at least one --device model:serial");
    for (const auto& choice : parsed.devices) {
        const sfp_model* module = find_sfp_model(choice.model);
        // A name that is no SFP model passes without a word here, even when no other table knows
        // it, so the caller still has to look the model up.
        if (module == nullptr)
            continue;
        // An empty path counts as none, so "--hid-socket=" is refused here once an SFP model is
        // asked for, but accepted without one.
        if (parsed.hid_socket.empty())
            refuse_arguments("the SFP model " + choice.model + " needs --hid-socket PATH");
        if (const auto error = sfp_serial_error(*module, choice.serial))
            refuse_arguments(*error);
    }
    return parsed;
}

std::string usage_text()
{
    std::string text = "Usage: zar-devsim --device model:serial [--device model:serial ...] [--port port]\n"
                       "                  [--hid-socket path] [--bootloader-keys file] [--drop n] [--delay n]\n"
                       "                  [--garbage n] [--frame-bursts n] [--seed n] [--byte-by-byte ms]\n"
                       "       zar-devsim --write-firmware folder\n"
                       "Serves simulated devices through a stand-in for the local device-sharing service\n"
                       "on 127.0.0.1 (port 26741 unless given; 0 picks a free one) until interrupted.\n"
                       "SFP modules sit in simulated Kappo-SFP carriers served as HID devices on the Unix\n"
                       "socket --hid-socket names (the program finds them through ZAR_HID_SIM_SOCKET): they\n"
                       "fill slots 1 and 2 of KS0001, then KS0002, in the order given.\n"
                       "Their bootloaders hold the keys of the --bootloader-keys file, in the program's\n"
                       "key file format; a missing file is made with fresh keys that only its owner may\n"
                       "read. Without it, updates that authenticate or encipher fail.\n"
                       "--write-firmware writes a firmware package (<key>.bin) for each model with\n"
                       "firmware into the folder and ends; its chip versions differ from what the\n"
                       "simulated chips run. The chips each device flashed are printed when it stops.\n"
                       "Faults, all off unless given; a rate n strikes n replies in 1000, by chance:\n"
                       "  --drop n          the reply is never sent\n"
                       "  --delay n         the reply is 50 to 300 ms late, and the replies after it wait\n"
                       "  --garbage n       1 to 64 random bytes go out in front of the reply\n"
                       "  --frame-bursts n  64 CAN frames follow the reply, as an open device streams them\n"
                       "  --seed n          the same seed gives the same faults (default 1)\n"
                       "  --byte-by-byte ms every byte goes out on its own, this long after the one before\n"
                       "The faults each device gave are printed when it stops.\n"
                       "Models:";
    // The names come from the model tables, so a model added there appears in the help without a
    // change to this text.
    for (const auto& model : simulated_models())
        text += " " + std::string(model.name);
    for (const auto& model : sfp_models())
        text += " " + std::string(model.name);
    return text + "\nExample: zar-devsim --device toven2:X60001 --device brelo4-2:Y80001\n";
}

} // namespace zar::devsim
