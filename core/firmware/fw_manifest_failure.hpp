#pragma once

#include <string>

namespace zar::core {

// Why the firmware server gave no list of versions.
struct fw_manifest_failure {
    enum class kind {
        // The list came.
        none,
        // No answer arrived: the transfer failed.
        unreachable,
        // The server answered with an error status, often with a page of HTML.
        error_status,
        // The server answered that the list lives at another address.
        moved,
        // The server began to answer but the transfer broke off.
        cut_short,
        // The answer trickled in too slowly to be waited for.
        too_slow,
        // The answer was not JSON.
        malformed,
        // The answer was JSON, but not a manifest.
        not_manifest,
    };

    kind what = kind::none;
    // The line that says why, such as "Failed to retrieve manifest: HTTP status 404".
    std::string reason;
};

} // namespace zar::core
