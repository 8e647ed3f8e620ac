#include "devsim/service/command_line.hpp"

#include "devsim/models/model_profiles.hpp"

#include <charconv>
#include <stdexcept>

namespace zar::devsim {
namespace {

[[noreturn]] void refuse(const std::string& message)
{
    throw std::invalid_argument(message);
}

device_choice device_of(std::string_view value)
{
    const auto colon = value.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == value.size())
        refuse("--device takes model:serial, not '" + std::string(value) + "'");
    return {std::string(value.substr(0, colon)), std::string(value.substr(colon + 1))};
}

std::uint16_t port_of(std::string_view value)
{
    std::uint16_t port = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
    if (value.empty() || error != std::errc() || end != value.data() + value.size())
        refuse("--port takes a number from 0 to 65535, not '" + std::string(value) + "'");
    return port;
}

// The value of an option given as "--name value" or "--name=value"; false when the argument at
// `at` is not that option.
bool take_value(std::string_view name, const std::vector<std::string_view>& arguments, std::size_t& at,
                std::string_view& value)
{
    const std::string_view argument = arguments[at];
    if (argument == name) {
        if (at + 1 == arguments.size())
            refuse(std::string(name) + " needs a value");
        value = arguments[++at];
        return true;
    }
    if (argument.size() > name.size() && argument.substr(0, name.size()) == name && argument[name.size()] == '=') {
        value = argument.substr(name.size() + 1);
        return true;
    }
    return false;
}

} // namespace

command_line parse_command_line(const std::vector<std::string_view>& arguments)
{
    command_line parsed;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        std::string_view value;
        if (arguments[at] == "--help" || arguments[at] == "-h")
            parsed.help = true;
        else if (take_value("--device", arguments, at, value))
            parsed.devices.push_back(device_of(value));
        else if (take_value("--port", arguments, at, value))
            parsed.port = port_of(value);
        else
            refuse("unknown argument '" + std::string(arguments[at]) + "'");
    }
    if (parsed.devices.empty() && !parsed.help)
        refuse("no device asked for: give at least one --device model:serial");
    return parsed;
}

std::string usage_text()
{
    std::string text = "Usage: zar-devsim --device model:serial [--device model:serial ...] [--port port]\n"
                       "Serves simulated devices through a stand-in for the local device-sharing service\n"
                       "on 127.0.0.1 (port 26741 unless given; 0 picks a free one) until interrupted.\n"
                       "Models:";
    for (const auto& model : simulated_models())
        text += " " + std::string(model.name);
    return text + "\nExample: zar-devsim --device toven2:X60001 --device brelo4-2:Y80001\n";
}

} // namespace zar::devsim
