#pragma once

#include "core/http/http_response.hpp"
#include "core/http/http_transfer.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <curl/curl.h>
#include <filesystem>
#include <iosfwd>
#include <string>

namespace zar::core {

class event_manager;

struct http_client_options {
    // Trusted certificates in place of the system's store; empty in the application.
    std::filesystem::path ca_file;
    std::chrono::milliseconds connect_timeout{15000};
    // A transfer that moves less than a byte a second for this long fails.
    std::chrono::seconds stall_timeout{60};
    // An in-memory GET (a small document such as the firmware list) not done within this fails as
    // timed out, however steadily it trickles; a GET to a stream has no such bound.
    std::chrono::milliseconds memory_get_deadline{5000};
};

// Blocking HTTPS requests on one libcurl handle, one request at a time. Peer and host are always
// verified. Writes no log lines: failures come back in the response.
class http_client {
public:
    // The client reports nothing itself (its caller logs the failures it returns), so it keeps no
    // event manager.
    explicit http_client(event_manager* events, http_client_options options = {});
    ~http_client();
    http_client(const http_client&) = delete;
    http_client& operator=(const http_client&) = delete;

    // GET into `body` within the deadline of the options; a redirect is returned as it is.
    http_response get(const std::string& url, http_progress progress);
    // GET into `out`; a failing stream fails the transfer.
    http_response get_to_stream(const std::string& url, std::ostream& out, http_progress progress);
    // The announced size of the resource, following https redirects; ok is false without one.
    http_response head(const std::string& url, std::uint64_t& length);

    // While set, the running request and every later one abort; any thread may call this.
    void set_cancelled(bool cancelled);

private:
    class option_setter;

    option_setter prepare(http_transfer& transfer, const std::string& url);
    // A zero `deadline` sets none.
    void run_get(http_transfer& transfer, const std::string& url, std::chrono::milliseconds deadline);
    CURLcode perform(CURLcode setup);

    CURL* handle_;
    http_client_options options_;
    std::atomic<bool> cancelled_{false};
};

} // namespace zar::core
