#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace zar::core {

// The outcome of one request of the HTTP client.
struct http_response {
    // The transfer completed; the HTTP status is not judged.
    bool ok = false;
    // Why it did not, empty on success.
    std::string error;
    // It did not because a time limit passed.
    bool timed_out = false;
    // The HTTP status of the last answer, 0 when none arrived.
    long status = 0;
    // Response header fields, name to first value.
    std::unordered_map<std::string, std::string> headers;
    // Filled by the in-memory GET only.
    std::vector<std::uint8_t> body;
    // The body goes to `body`; the header handling reserves storage only then.
    bool to_memory = false;
};

} // namespace zar::core
