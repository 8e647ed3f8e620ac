#pragma once

#include "core/http/http_response.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <curl/curl.h>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace zar::core {

// Bytes received so far and the total the server announced.
using http_progress = std::function<void(std::uint64_t now, std::uint64_t total)>;

// An announced length reserves at most this much; a larger body grows as it arrives.
inline constexpr std::size_t max_reserved_body = std::size_t{16} << 20;
// An in-memory body beyond this fails the transfer rather than exhaust memory.
inline constexpr std::size_t max_memory_body = std::size_t{64} << 20;

// What one request fills in while libcurl runs it.
struct http_transfer {
    http_response& response;
    // The file GET's target; null for the other requests.
    std::ostream* out = nullptr;
    const http_progress* progress = nullptr;
    const std::atomic<bool>* cancelled = nullptr;
    // Set when a callback stopped the transfer for a reason libcurl's text would hide.
    std::string failure;
};

// One raw header line as libcurl hands it over, line end included.
void take_header_line(http_transfer& transfer, std::string_view line);
// False stops the transfer.
bool take_body(http_transfer& transfer, std::string_view data);
// False aborts the transfer.
bool take_progress(http_transfer& transfer, std::uint64_t now, std::uint64_t total);

// The libcurl callbacks over the functions above, with an http_transfer as user data. No exception
// leaves them: one ends the transfer, with its text as the failure.
std::size_t http_write_callback(char* data, std::size_t size, std::size_t count, void* transfer);
std::size_t http_header_callback(char* data, std::size_t size, std::size_t count, void* transfer);
int http_progress_callback(void* transfer, curl_off_t download_total, curl_off_t download_now, curl_off_t upload_total,
                           curl_off_t upload_now);

} // namespace zar::core
