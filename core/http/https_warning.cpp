/*
 * Checks whether a server address starts with https and logs a warning through the event manager
 * if not.
 */
#include "core/http/https_warning.hpp"

#include "core/diagnostics/event_manager.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace zar::core {
namespace {

bool uses_https(const std::string& address)
{
    constexpr std::string_view scheme = "https://";
    // The length test comes first because std::equal reads eight characters of the address
    // unchecked.
    return address.size() >= scheme.size() &&
           std::equal(scheme.begin(), scheme.end(), address.begin(), [](char expected, char actual) {
               return expected == std::tolower(static_cast<unsigned char>(actual));
           });
}

} // namespace

void warn_unless_https(const std::string& address, event_manager* events)
{
    if (!uses_https(address) && events)
        events->log("Server address does not use https, so downloads are not protected: " + address,
                    event_level::warning);
}

} // namespace zar::core
