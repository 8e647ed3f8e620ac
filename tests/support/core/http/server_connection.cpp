/*
 * Gives a socket the same read and write calls in plain text and over OpenSSL, chosen by whether
 * `tls_` is null. Waits for the client go through one poll that also watches the stop descriptor,
 * while single socket calls are bounded by the timeouts set in the constructor. On a TLS
 * connection accept() has to come first. The OpenSSL error queue is cleared after failures, so an
 * old entry cannot confuse a later call on the thread.
 */
#include "tests/support/core/http/server_connection.hpp"

#include <algorithm>
#include <openssl/err.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace zar::test_support {
namespace {

// A client that neither sends nor reads never holds the server longer than this.
constexpr timeval io_limit{5, 0};

// 1: `fd` is readable, 0: time is up, -1: stopped. A negative `fd` only waits.
int wait_readable(int fd, int stop_fd, int timeout_ms)
{
    // poll skips a negative descriptor and leaves its events at zero, so only the stop or the
    // timeout can end such a wait.
    pollfd fds[] = {{stop_fd, POLLIN, 0}, {fd, POLLIN, 0}};
    if (poll(fds, 2, timeout_ms) <= 0)
        return 0;
    return fds[0].revents ? -1 : 1;
}

} // namespace

tls_server_context::tls_server_context(const identity_files& files)
    : context_(SSL_CTX_new(TLS_server_method()), &SSL_CTX_free)
{
    if (!context_ || SSL_CTX_use_certificate_chain_file(context_.get(), files.certificate.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context_.get(), files.key.c_str(), SSL_FILETYPE_PEM) != 1)
        throw std::runtime_error("cannot load the test server's certificate " + files.certificate.string());
}

server_connection::server_connection(int fd, SSL_CTX* tls, int stop_fd)
    : fd_(fd), stop_fd_(stop_fd), tls_(tls ? SSL_new(tls) : nullptr, &SSL_free)
{
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &io_limit, sizeof io_limit);
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &io_limit, sizeof io_limit);
    if (tls_)
        SSL_set_fd(tls_.get(), fd_);
}

server_connection::~server_connection()
{
    // The SSL object goes first, while its socket is still open. SSL_set_fd leaves closing the
    // descriptor to the caller.
    tls_.reset();
    close(fd_);
}

bool server_connection::accept()
{
    if (!tls_)
        return true;
    const bool ok = SSL_accept(tls_.get()) == 1;
    // A client refusing the certificate is the expected case in many tests; drop the queued errors.
    ERR_clear_error();
    return ok;
}

bool server_connection::read_head(std::string& head)
{
    head.clear();
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
        // Bytes OpenSSL has already decrypted no longer make the socket readable, so polling with
        // some pending could wait forever.
        const bool buffered = tls_ && SSL_pending(tls_.get()) > 0;
        if (!buffered && wait_readable(fd_, stop_fd_, -1) < 0)
            return false;
        const int n = read_some(buffer, sizeof buffer);
        if (n <= 0)
            return false;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

bool server_connection::write(std::string_view data)
{
    while (!data.empty()) {
        // 150000 bytes go out as 65536, 65536 and 18928 when each call takes its full piece; a
        // shorter send just leaves more for the next turn.
        const int size = static_cast<int>(std::min<std::size_t>(data.size(), 1 << 16));
        // SSL_write takes no MSG_NOSIGNAL, so on TLS a client hanging up is harmless only while
        // the process ignores SIGPIPE, as http_test_server arranges.
        const int n = tls_ ? SSL_write(tls_.get(), data.data(), size)
                           : static_cast<int>(send(fd_, data.data(), static_cast<std::size_t>(size), MSG_NOSIGNAL));
        if (n <= 0) {
            ERR_clear_error();
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool server_connection::pause(std::chrono::milliseconds time) const
{
    return wait_readable(-1, stop_fd_, static_cast<int>(time.count())) == 0;
}

void server_connection::wait_for_close() const
{
    wait_readable(fd_, stop_fd_, -1);
}

int server_connection::read_some(char* buffer, int size)
{
    if (!tls_)
        return static_cast<int>(recv(fd_, buffer, static_cast<std::size_t>(size), 0));
    const int n = SSL_read(tls_.get(), buffer, size);
    if (n <= 0)
        ERR_clear_error();
    return n;
}

} // namespace zar::test_support
