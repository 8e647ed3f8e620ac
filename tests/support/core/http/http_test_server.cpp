/*
 * Runs a small HTTP/1.1 responder on one background thread, which takes a connection from accept
 * to close before it looks at the next. The constructors bind the listener and then start the
 * thread; TLS context and port are set by then and only read afterwards. Routes and the request
 * log are shared with the test's thread under one mutex. A byte in the stop pipe ends the accept
 * loop as well as the poll waits inside a connection, which lets the destructor join.
 */
#include "tests/support/core/http/http_test_server.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace zar::test_support {
namespace {

// Reads errno, so it must be called straight after the failing call, before anything else can
// change it.
[[noreturn]] void fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

std::string reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

std::string response_head(const http_test_response& response)
{
    std::ostringstream head;
    head << "HTTP/1.1 " << response.status << ' ' << reason(response.status) << "\r\n";
    if (response.send_length)
        head << "Content-Length: " << response.announced_length.value_or(response.body.size()) << "\r\n";
    for (const auto& [name, value] : response.headers)
        head << name << ": " << value << "\r\n";
    head << "Connection: close\r\n\r\n";
    return head.str();
}

std::shared_ptr<const http_test_response> not_found()
{
    auto response = std::make_shared<http_test_response>();
    response->status = 404;
    response->body = "<html><body>Not found</body></html>";
    return response;
}

} // namespace

http_test_response http_test_response::redirect(int status, std::string location)
{
    http_test_response response;
    response.status = status;
    response.headers.emplace_back("Location", std::move(location));
    response.body = "Moved";
    return response;
}

http_test_server::http_test_server()
{
    start();
}

http_test_server::http_test_server(server_identity identity)
    : tls_(std::in_place, test_certificates::shared().files(identity))
{
    // The TLS context is already built here, as the thread launched by start() reads it without a
    // lock.
    start();
}

http_test_server::~http_test_server()
{
    // Nothing reads this byte back, so the pipe stays readable and every later poll on it reports
    // the stop too. The descriptors are closed only after the join, because the thread polls them
    // until it ends.
    const char stop = 1;
    (void)!::write(stop_pipe_[1], &stop, 1);
    thread_.join();
    close(listener_);
    close(stop_pipe_[0]);
    close(stop_pipe_[1]);
}

void http_test_server::route(const std::string& path, http_test_response response)
{
    std::lock_guard lock(mutex_);
    // Setting a path again swaps the pointer only; an answer still being sent keeps the old
    // response alive through its own shared pointer.
    routes_[path] = std::make_shared<const http_test_response>(std::move(response));
}

std::string http_test_server::url(const std::string& path) const
{
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> http_test_server::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

void http_test_server::start()
{
    // A client that hangs up mid-body must not end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    if (pipe2(stop_pipe_, O_CLOEXEC) != 0)
        fail("pipe");
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0)
        fail("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port in the address is still zero, so bind picks a free one, and getsockname writes it
    // back into the same structure.
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        fail("listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
}

void http_test_server::run()
{
    for (;;) {
        pollfd fds[] = {{stop_pipe_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        // The stop pipe is checked before the listener, so a client already queued is not accepted
        // once a stop is requested. An interrupted poll reports no events and just goes round the
        // loop again.
        if (fds[0].revents)
            return;
        if (!fds[1].revents)
            continue;
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // The connection owns `fd` and closes it at the end of this loop pass, which is what ends
        // a body sent without a length.
        server_connection connection(fd, tls_ ? tls_->get() : nullptr, stop_pipe_[0]);
        if (connection.accept())
            serve(connection);
    }
}

void http_test_server::serve(server_connection& connection)
{
    std::string head;
    if (!connection.read_head(head))
        return;
    // From "GET /a?x=1 HTTP/1.1" this takes "GET" and "/a?x=1"; the query stays in the path, so a
    // route must include it to match.
    std::istringstream line(head.substr(0, head.find("\r\n")));
    std::string method;
    std::string path;
    line >> method >> path;

    std::shared_ptr<const http_test_response> response = not_found();
    {
        // The lock covers the log entry and the lookup but not the sending, so a slow or stalled
        // answer does not block route() or requests().
        std::lock_guard lock(mutex_);
        requests_.push_back(method + ' ' + path);
        if (const auto found = routes_.find(path); found != routes_.end())
            response = found->second;
    }
    answer(connection, method, *response);
}

void http_test_server::answer(server_connection& connection, const std::string& method,
                              const http_test_response& response)
{
    if (!connection.write(response_head(response)))
        return;
    if (method != "HEAD") {
        std::string_view body(response.body);
        body = body.substr(0, std::min(body.size(), response.sent_bytes));
        // A 10-byte body with 7 bytes to send and pieces of 3 goes out as 3, 3 and 1. The lower
        // bound of 1 keeps the step from being zero for an empty body.
        const std::size_t piece = response.piece_size ? response.piece_size : std::max<std::size_t>(body.size(), 1);
        for (std::size_t at = 0; at < body.size(); at += piece) {
            if (!connection.pause(response.piece_pause) || !connection.write(body.substr(at, piece)))
                return;
        }
    }
    if (response.stall)
        connection.wait_for_close();
}

} // namespace zar::test_support
