/*
 * Loads the fixed-size start of a configuration file into memory, checking the file's kind and
 * then its length. Failures are logged and returned as nothing, and the event manager may be null.
 */
#include "core/wbms/wil_config_file.hpp"

#include "core/diagnostics/event_manager.hpp"
#include "core/wbms/wil_requests.hpp"

#include <fstream>
#include <string>
#include <system_error>

namespace zar::core {
namespace {

void wil_file_log(event_manager* events, const std::string& line, event_level level)
{
    if (events != nullptr)
        events->log(line, level);
}

} // namespace

std::optional<std::vector<std::uint8_t>> read_wil_config_file(const std::filesystem::path& file, event_manager* events)
{
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    // There is no return here: a missing file stays unopened and also logs the failed open below.
    if (!std::filesystem::exists(status))
        wil_file_log(events, "Config file does not exist.", event_level::error);
    std::ifstream in;
    // A directory or device is never opened, so it ends in the same refusal.
    if (std::filesystem::is_regular_file(status))
        in.open(file, std::ios::binary);
    if (!in.is_open()) {
        wil_file_log(events, "Failed to open config file.", event_level::error);
        return std::nullopt;
    }
    // One byte past the load tells a longer file from an exact one.
    std::vector<char> bytes(wil_config_file_bytes + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The count decides, not the stream state, since an exact file also hits the end: 63 bytes are
    // refused, 64 pass silently, 65 bring the warning.
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got < wil_config_file_bytes) {
        wil_file_log(events, "Config file holds fewer than 64 bytes.", event_level::error);
        return std::nullopt;
    }
    if (got > wil_config_file_bytes)
        wil_file_log(events, "Config file holds more than 64 bytes; only the first 64 are loaded.",
                     event_level::warning);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + wil_config_file_bytes);
}

} // namespace zar::core
