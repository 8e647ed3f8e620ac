/*
 * Runs a pty_server against a real terminal device opened the way a host program would. What the
 * host writes goes through the server to its handler, and the handler's bytes come back on the
 * same port. The tests never drive the server between write and read, so it has to answer by
 * itself.
 */
#include "devsim/pty/pty_server.hpp"

#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace zar::devsim {
namespace {

// The host's end, opened as a program opens a serial port.
class host_port {
public:
    // O_NOCTTY keeps the port from becoming the test process's controlling terminal. A failed open
    // leaves fd at -1.
    explicit host_port(const std::string& path) : fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {}
    // The object owns fd. Each test declares it after the server, so the host's end closes before
    // the server is destroyed.
    ~host_port() { ::close(fd); }

    void write_text(const std::string& text) const
    {
        // A short write counts as a failure. ASSERT leaves only this helper, so the calling test
        // goes on to its read.
        ASSERT_EQ(::write(fd, text.data(), text.size()), ssize_t(text.size()));
    }
    // Reads once, after waiting up to a bound only a hang reaches; "" at end of file.
    std::string read_some() const
    {
        // A hang-up also wakes poll, though only POLLIN is asked for, so a closed port reaches the
        // read below instead of timing out.
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, 30000) != 1)
            return "(nothing)";
        char buffer[64];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        return got < 0 ? "(error)" : std::string(buffer, static_cast<size_t>(got));
    }

    int fd;
};

// Reversing tells an answer from a plain echo of what was written.
byte_vector reversed(byte_view bytes)
{
    byte_vector out(bytes.rbegin(), bytes.rend());
    return out;
}

TEST(pty_server, answers_what_the_host_writes_with_the_handlers_bytes)
{
    pty_server server(reversed);
    host_port host(server.port_path());
    ASSERT_GE(host.fd, 0);
    host.write_text("abc");
    EXPECT_EQ(host.read_some(), "cba");
}

TEST(pty_server, the_port_starts_raw_so_line_endings_pass_unchanged)
{
    pty_server server(reversed);
    host_port host(server.port_path());
    // A terminal in its usual cooked mode may turn "\r" into "\n" on input and add "\r" on output.
    // The host sets no modes itself, so the exact reversed pair shows that the server prepared the
    // port.
    host.write_text("\r\n");
    EXPECT_EQ(host.read_some(), "\n\r");
}

TEST(pty_server, hang_up_ends_the_hosts_port)
{
    pty_server server(reversed);
    host_port host(server.port_path());
    // The host must already have the port open here, as the test is about an open port reaching
    // end of file.
    server.hang_up();
    EXPECT_EQ(host.read_some(), "");
}

} // namespace
} // namespace zar::devsim
