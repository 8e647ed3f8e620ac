#pragma once

#include "tests/support/core/http/server_connection.hpp"
#include "tests/support/core/http/test_certificates.hpp"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zar::test_support {

// What the server answers on one path.
struct http_test_response {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Sends "Content-Length" with this value, or the body's size when unset.
    std::optional<std::uint64_t> announced_length;
    // Without a length the body ends when the connection closes.
    bool send_length = true;
    // Body bytes actually sent; fewer than the body cuts it short.
    std::size_t sent_bytes = std::string::npos;
    // After the bytes sent, hold the connection open without a word until the client leaves.
    bool stall = false;
    // Sends the body in pieces of this size with a pause before each; 0 sends it at once.
    std::size_t piece_size = 0;
    std::chrono::milliseconds piece_pause{0};

    static http_test_response redirect(int status, std::string location);
};

// A loopback HTTP or HTTPS server on a free port of 127.0.0.1 that answers each request with the
// response set for its path, or 404. It serves one connection at a time and closes every
// connection after one response.
class http_test_server {
public:
    // Plain HTTP.
    http_test_server();
    // HTTPS showing the given certificate.
    explicit http_test_server(server_identity identity);
    ~http_test_server();
    http_test_server(const http_test_server&) = delete;
    http_test_server& operator=(const http_test_server&) = delete;

    void route(const std::string& path, http_test_response response);
    // The scheme, 127.0.0.1, the port, then `path`.
    std::string url(const std::string& path) const;
    std::uint16_t port() const { return port_; }
    // "METHOD path" of every request read so far.
    std::vector<std::string> requests() const;

private:
    void start();
    void run();
    void serve(server_connection& connection);
    void answer(server_connection& connection, const std::string& method, const http_test_response& response);

    std::optional<tls_server_context> tls_;
    int listener_ = -1;
    int stop_pipe_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    mutable std::mutex mutex_;
    // Shared, so a request of a large body does not copy it.
    std::map<std::string, std::shared_ptr<const http_test_response>> routes_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// A body as text, byte for byte.
inline std::string text_of(const std::vector<std::uint8_t>& body)
{
    return {body.begin(), body.end()};
}

} // namespace zar::test_support
