/*
 * Runs http_client against local test servers, and against a loopback port that never answers, to
 * fix what counts as success, which error text each failure gives and when requests stop. A test
 * sets up a route on the server, makes a GET, a download to a stream or a HEAD, and compares the
 * result with the response and often with the server's list of received requests. The fixture
 * holds one trusted HTTPS server and one client that accepts its certificate; tests that need
 * other time limits or trust settings create their own client. Time checks only guard against
 * hanging and do not measure exact delays.
 */
#include "core/http/http_client.hpp"
#include "core/http/http_global.hpp"
#include "tests/support/core/http/http_test_server.hpp"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zar::core {
namespace {

using test_support::http_test_response;
using test_support::http_test_server;
using test_support::server_identity;
using test_support::test_certificates;
using test_support::text_of;
using namespace std::chrono_literals;

// Far above what any of these requests needs on a slow machine, far below a hang.
constexpr auto hang_bound = 30s;

// The server certificates come from a private test CA, which a client with default options does
// not accept.
http_client_options trusting_test_ca()
{
    http_client_options options;
    options.ca_file = test_certificates::shared().ca_file();
    return options;
}

http_test_response body_of(std::string body)
{
    http_test_response response;
    response.body = std::move(body);
    return response;
}

// Expected errors are taken from libcurl itself, so the tests do not depend on the wording of the
// installed version.
std::string curl_text(CURLcode code)
{
    return curl_easy_strerror(code);
}

void ignore_progress(std::uint64_t, std::uint64_t) {}

// A loopback port whose accept queue is full, so a further connection attempt gets no answer.
class unanswering_port {
public:
    // The order matters. Binding with port 0 lets the kernel choose a free port, getsockname
    // writes that port into the address, and connect then uses the same address. With a backlog of
    // 0, Linux queues a single connection; the filler takes that place and is never accepted, so
    // later attempts are left waiting.
    unanswering_port()
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listener_, 0) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
            connect(filler_, reinterpret_cast<sockaddr*>(&address), size) != 0)
            throw std::runtime_error("cannot fill a loopback accept queue");
        port_ = ntohs(address.sin_port);
    }
    ~unanswering_port()
    {
        close(filler_);
        close(listener_);
    }
    // A copy would close the same two descriptors a second time.
    unanswering_port(const unanswering_port&) = delete;
    unanswering_port& operator=(const unanswering_port&) = delete;

    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int listener_ = socket(AF_INET, SOCK_STREAM, 0);
    int filler_ = socket(AF_INET, SOCK_STREAM, 0);
    std::uint16_t port_ = 0;
};

// The global setup runs once before the first test of the suite, while server and client are made
// anew for each test. The client is declared last, so it is destroyed before the server it talks
// to.
class http_client_test : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(http_global_init()); }

    http_test_server server_{server_identity::trusted};
    http_client client_{nullptr, trusting_test_ca()};
};

TEST_F(http_client_test, get_delivers_the_body_with_rising_progress_up_to_the_total)
{
    // The body is 200003 bytes long, so the server sends four pieces of 50000 and a last one of 3.
    // The pauses spread the transfer out, which gives progress several chances to be reported.
    http_test_response response = body_of(std::string(200000, 'a') + "end");
    response.piece_size = 50000;
    response.piece_pause = 5ms;
    server_.route("/manifest.json", response);

    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
    const auto result = client_.get(server_.url("/manifest.json"),
                                    [&](std::uint64_t now, std::uint64_t total) { calls.emplace_back(now, total); });

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(text_of(result.body), response.body);
    EXPECT_EQ(result.headers.at("Content-Length"), "200003");
    ASSERT_FALSE(calls.empty());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].second, 200003u);
        if (i > 0) {
            // Equal values are allowed, since libcurl may report progress when no new bytes have
            // arrived.
            EXPECT_GE(calls[i].first, calls[i - 1].first);
        }
    }
    EXPECT_EQ(calls.back().first, 200003u);
}

TEST_F(http_client_test, get_to_stream_writes_the_body_to_the_stream_only)
{
    // The zero byte near the start would cut the content short if it were handled as a C string;
    // the explicit length of 4 keeps it in the literal.
    server_.route("/fw/2/release/1.2.3.4/toven2", body_of(std::string("FW\0\1", 4) + std::string(70000, 'z')));
    std::ostringstream out;
    const auto result = client_.get_to_stream(server_.url("/fw/2/release/1.2.3.4/toven2"), out, ignore_progress);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(out.str(), std::string("FW\0\1", 4) + std::string(70000, 'z'));
    EXPECT_TRUE(result.body.empty());
    EXPECT_EQ(result.headers.at("Content-Length"), "70004");
}

// The ok flag speaks for the transfer, not for the HTTP status, so a caller has to recognise an
// error page by other means.
TEST_F(http_client_test, an_error_page_is_a_completed_transfer)
{
    const auto result = client_.get(server_.url("/missing"), ignore_progress);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(text_of(result.body), "<html><body>Not found</body></html>");
}

TEST_F(http_client_test, without_a_length_get_reports_no_progress_and_head_fails)
{
    http_test_response response = body_of("closing ends this body");
    response.send_length = false;
    server_.route("/unsized", response);

    int calls = 0;
    const auto got = client_.get(server_.url("/unsized"), [&](std::uint64_t, std::uint64_t) { ++calls; });
    ASSERT_TRUE(got.ok) << got.error;
    EXPECT_EQ(text_of(got.body), "closing ends this body");
    // Without a Content-Length there is no total, and the callback is not called at all, not even
    // with a total of 0.
    EXPECT_EQ(calls, 0);

    std::uint64_t length = 77;
    const auto probed = client_.head(server_.url("/unsized"), length);
    EXPECT_FALSE(probed.ok);
    // The transfer itself went well and only the size is missing, so the text is the one for
    // CURLE_OK although the request counts as failed. The caller's length keeps its old value.
    EXPECT_EQ(probed.error, curl_text(CURLE_OK));
    EXPECT_EQ(length, 77u);
}

TEST_F(http_client_test, head_reports_the_size_and_follows_https_redirects)
{
    http_test_response file = body_of(std::string(1234, 'f'));
    server_.route("/file", file);
    server_.route("/moved", http_test_response::redirect(302, server_.url("/file")));
    // This Location is a bare path, while the one above is a full address; both forms must be
    // followed.
    server_.route("/moved-twice", http_test_response::redirect(301, "/moved"));

    for (const std::string path : {"/file", "/moved", "/moved-twice"}) {
        std::uint64_t length = 0;
        const auto result = client_.head(server_.url(path), length);
        ASSERT_TRUE(result.ok) << path << ": " << result.error;
        EXPECT_EQ(length, 1234u) << path;
        EXPECT_TRUE(result.headers.empty());
    }
    // The list runs on across the loop: one request for the file, two for a single redirect and
    // three for the double one. All stay HEAD, so no body is fetched along the way.
    EXPECT_EQ(server_.requests(), (std::vector<std::string>{"HEAD /file", "HEAD /moved", "HEAD /file",
                                                            "HEAD /moved-twice", "HEAD /moved", "HEAD /file"}));
}

// Unlike head(), get() does not follow: the caller receives the redirect's own body and its
// Location header, and the target is never asked.
TEST_F(http_client_test, get_returns_a_redirect_as_it_is)
{
    server_.route("/file", body_of("final"));
    server_.route("/moved", http_test_response::redirect(302, server_.url("/file")));
    const auto result = client_.get(server_.url("/moved"), ignore_progress);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(text_of(result.body), "Moved");
    EXPECT_EQ(result.headers.at("Location"), server_.url("/file"));
    EXPECT_EQ(server_.requests(), std::vector<std::string>{"GET /moved"});
}

// Redirects may lead only to HTTPS. The plain server's empty request list shows that the client
// stops before contacting it. A plain HTTP address given directly is still accepted, as the next
// test shows.
TEST_F(http_client_test, head_refuses_a_redirect_to_plain_http)
{
    http_test_server plain;
    plain.route("/file", body_of("plain"));
    server_.route("/downgrade", http_test_response::redirect(302, plain.url("/file")));

    std::uint64_t length = 0;
    const auto result = client_.head(server_.url("/downgrade"), length);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, curl_text(CURLE_UNSUPPORTED_PROTOCOL));
    EXPECT_TRUE(plain.requests().empty());
}

TEST_F(http_client_test, plain_http_is_still_served)
{
    http_test_server plain;
    plain.route("/file", body_of("plain"));
    const auto result = client_.get(plain.url("/file"), ignore_progress);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(text_of(result.body), "plain");
}

// If the no-body setting of the HEAD were still in force, the GET would return without content or
// go out as another HEAD.
TEST_F(http_client_test, a_head_leaves_no_option_behind_for_the_next_get)
{
    server_.route("/file", body_of("the body"));
    std::uint64_t length = 0;
    ASSERT_TRUE(client_.head(server_.url("/file"), length).ok);
    const auto result = client_.get(server_.url("/file"), ignore_progress);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(text_of(result.body), "the body");
    EXPECT_EQ(server_.requests(), (std::vector<std::string>{"HEAD /file", "GET /file"}));
}

struct tls_case {
    const char* name;
    server_identity identity;
    // Chooses between the test CA and the default options, while ok below is the outcome expected
    // of both GET and HEAD.
    bool trust_test_ca;
    bool ok;
};

// Apart from the accepted case, each row breaks one condition: an unknown CA, a self-signed
// certificate, a wrong host name or an expired date. All must end in the same verification error.
TEST(http_client_tls, only_a_valid_certificate_for_the_host_from_a_trusted_ca_is_accepted)
{
    ASSERT_TRUE(http_global_init());
    const std::vector<tls_case> cases = {
        {"test CA trusted", server_identity::trusted, true, true},
        {"test CA unknown to the system store", server_identity::trusted, false, false},
        {"self-signed", server_identity::self_signed, true, false},
        {"wrong host name", server_identity::wrong_host, true, false},
        {"expired", server_identity::expired, true, false},
    };
    for (const auto& c : cases) {
        http_test_server server(c.identity);
        server.route("/file", body_of("secret"));
        http_client client(nullptr, c.trust_test_ca ? trusting_test_ca() : http_client_options{});

        const auto got = client.get(server.url("/file"), ignore_progress);
        std::uint64_t length = 0;
        const auto probed = client.head(server.url("/file"), length);
        for (const auto* result : {&got, &probed}) {
            EXPECT_EQ(result->ok, c.ok) << c.name;
            EXPECT_EQ(result->error, c.ok ? "" : curl_text(CURLE_PEER_FAILED_VERIFICATION)) << c.name;
        }
        EXPECT_EQ(text_of(got.body), c.ok ? "secret" : "") << c.name;
        // A refused certificate ends the connection before any request is sent.
        EXPECT_EQ(server.requests().size(), c.ok ? 2u : 0u) << c.name;
    }
}

// The announced length is 100 but the connection ends after 40 bytes. A missing tail must be
// reported as an error and not pass as a shorter file.
TEST_F(http_client_test, a_truncated_body_fails)
{
    http_test_response response = body_of(std::string(100, 't'));
    response.sent_bytes = 40;
    server_.route("/cut", response);
    const auto result = client_.get(server_.url("/cut"), ignore_progress);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, curl_text(CURLE_PARTIAL_FILE));
}

// Storage reserved from the announced length is capped at max_reserved_body, so a header alone
// cannot claim 10^15 bytes of memory. The transfer fails for lack of data, yet the headers and the
// four bytes received stay in the result.
TEST_F(http_client_test, an_absurd_length_reserves_no_absurd_storage)
{
    http_test_response response = body_of("tiny");
    response.announced_length = 1000000000000000;
    server_.route("/huge", response);
    const auto result = client_.get(server_.url("/huge"), ignore_progress);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, curl_text(CURLE_PARTIAL_FILE));
    EXPECT_EQ(result.headers.at("Content-Length"), "1000000000000000");
    EXPECT_EQ(text_of(result.body), "tiny");
    EXPECT_LE(result.body.capacity(), max_reserved_body);
}

TEST_F(http_client_test, a_stalled_transfer_times_out)
{
    http_client_options options = trusting_test_ca();
    // The short limit keeps the test quick. The server accepts the request and then stays silent,
    // so only the client's stall check can end the transfer.
    options.stall_timeout = 1s;
    http_client client(nullptr, options);
    http_test_response response = body_of(std::string(1000, 's'));
    // libcurl averages the speed over a few seconds: early bytes would only delay the verdict.
    response.sent_bytes = 0;
    response.stall = true;
    server_.route("/stall", response);

    const auto start = std::chrono::steady_clock::now();
    const auto result = client.get(server_.url("/stall"), ignore_progress);
    EXPECT_LT(std::chrono::steady_clock::now() - start, hang_bound);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, curl_text(CURLE_OPERATION_TIMEDOUT));
}

TEST_F(http_client_test, a_cancel_from_progress_aborts_this_and_later_requests_until_cleared)
{
    http_test_response response = body_of(std::string(100000, 'c'));
    // A hundred pieces with 2 ms between them leave time for the cancel to take effect before the
    // body is complete.
    response.piece_size = 1000;
    response.piece_pause = 2ms;
    server_.route("/slow", response);

    std::uint64_t last = 0;
    const auto result = client_.get(server_.url("/slow"), [&](std::uint64_t now, std::uint64_t) {
        last = now;
        client_.set_cancelled(true);
    });
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, curl_text(CURLE_ABORTED_BY_CALLBACK));
    EXPECT_LT(last, 100000u);

    server_.route("/file", body_of("after"));
    std::uint64_t length = 0;
    // The cancel flag outlives the request it stopped: a new HEAD is aborted too, until the flag
    // is cleared below.
    EXPECT_EQ(client_.head(server_.url("/file"), length).error, curl_text(CURLE_ABORTED_BY_CALLBACK));
    client_.set_cancelled(false);
    const auto again = client_.get(server_.url("/file"), ignore_progress);
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(text_of(again.body), "after");
}

TEST_F(http_client_test, a_cancel_from_another_thread_ends_a_stalled_download)
{
    http_test_response response = body_of(std::string(1000, 's'));
    // Ten bytes arrive and then nothing more, so the abort has to take effect while no data is
    // coming in.
    response.sent_bytes = 10;
    response.stall = true;
    server_.route("/stall", response);

    std::ostringstream out;
    // Cancel only once the first bytes are in, however slowly the transfer got going.
    std::atomic<bool> started{false};
    std::thread canceller([this, &started] {
        // The deadline lets this thread finish even if no progress is ever reported; otherwise
        // join() could wait forever.
        const auto give_up = std::chrono::steady_clock::now() + hang_bound;
        while (!started && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(10ms);
        client_.set_cancelled(true);
    });
    const auto start = std::chrono::steady_clock::now();
    const auto result = client_.get_to_stream(server_.url("/stall"), out, [&started](std::uint64_t now, std::uint64_t) {
        if (now >= 10)
            started = true;
    });
    // Joining comes before the checks and before the variables used by the thread go out of scope.
    // Destroying a thread that has not been joined would end the whole program.
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, hang_bound);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, curl_text(CURLE_ABORTED_BY_CALLBACK));
    // What was received before the cancel stays in the stream, so the caller has to discard a
    // partial download.
    EXPECT_EQ(out.str(), std::string(10, 's'));
}

// An exception must not pass through libcurl's C code, so it has to be caught within the callback.
// Its message becomes the error text in place of a libcurl one.
TEST_F(http_client_test, an_exception_from_the_progress_callback_fails_the_transfer)
{
    server_.route("/file", body_of("abc"));
    const auto result = client_.get(server_.url("/file"),
                                    [](std::uint64_t, std::uint64_t) { throw std::runtime_error("progress broke"); });
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "progress broke");
}

TEST_F(http_client_test, a_failing_stream_fails_the_download)
{
    server_.route("/file", body_of("abc"));
    std::ostringstream out;
    // With badbit set, every write to the stream fails from the start, much as it would on a full
    // disk.
    out.setstate(std::ios::badbit);
    const auto result = client_.get_to_stream(server_.url("/file"), out, ignore_progress);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, curl_text(CURLE_WRITE_ERROR));
}

TEST_F(http_client_test, a_refused_connection_fails)
{
    std::string url;
    {
        http_test_server gone;
        url = gone.url("/file");
    }
    const auto result = client_.get(url, ignore_progress);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, curl_text(CURLE_COULDNT_CONNECT));
}

// Covers the connect limit, which is separate from the stall limit: the TCP connection is never
// established, so no TLS or HTTP exchange begins. The address uses https, but no certificate is
// ever seen.
TEST_F(http_client_test, an_unanswered_connection_attempt_times_out)
{
    unanswering_port port;
    http_client_options options = trusting_test_ca();
    options.connect_timeout = 300ms;
    http_client client(nullptr, options);

    const auto start = std::chrono::steady_clock::now();
    const auto result = client.get(port.url(), ignore_progress);
    EXPECT_LT(std::chrono::steady_clock::now() - start, hang_bound);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, curl_text(CURLE_OPERATION_TIMEDOUT));
}

// libcurl can read local files through file addresses, so the client has to limit the protocols
// itself. The refusal does not depend on whether the file exists.
TEST_F(http_client_test, other_protocols_are_refused)
{
    const auto result = client_.get("file:///etc/hostname", ignore_progress);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, curl_text(CURLE_UNSUPPORTED_PROTOCOL));
}

} // namespace
} // namespace zar::core
