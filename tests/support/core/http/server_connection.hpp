#pragma once

#include "tests/support/core/http/test_certificates.hpp"

#include <chrono>
#include <memory>
#include <openssl/ssl.h>
#include <string>
#include <string_view>

namespace zar::test_support {

// The server side of TLS: one certificate and its key.
class tls_server_context {
public:
    explicit tls_server_context(const identity_files& files);

    SSL_CTX* get() const { return context_.get(); }

private:
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context_;
};

// One accepted socket, plain or TLS. Every wait also ends when `stop_fd` becomes readable, so the
// owner can always shut it down.
class server_connection {
public:
    // Takes `fd`; a null `tls` means plain HTTP.
    server_connection(int fd, SSL_CTX* tls, int stop_fd);
    ~server_connection();
    server_connection(const server_connection&) = delete;
    server_connection& operator=(const server_connection&) = delete;

    // The TLS handshake; true at once for plain HTTP.
    bool accept();
    // Reads up to the empty line ending a request head; false when the client left first.
    bool read_head(std::string& head);
    bool write(std::string_view data);
    // Waits for `time`; false when stopped meanwhile.
    bool pause(std::chrono::milliseconds time) const;
    // Waits silently until the client closes or the owner stops.
    void wait_for_close() const;

private:
    int read_some(char* buffer, int size);

    int fd_;
    int stop_fd_;
    std::unique_ptr<SSL, decltype(&SSL_free)> tls_;
};

} // namespace zar::test_support
