/*
 * Runs blocking GET and HEAD requests on one reused libcurl handle. Each request builds an
 * http_transfer around its response, lets prepare reset the handle and set the common options,
 * adds its own, and then goes through perform and finish. The callbacks fill the response while
 * perform blocks, and finish turns the libcurl code into its outcome fields. The handle is shared
 * by all requests, so they must not overlap; only the atomic cancel flag is meant to be touched
 * from another thread.
 */
#include "core/http/http_client.hpp"

#include <stdexcept>
#include <utility>

namespace zar::core {
namespace {

// Bounds a redirect loop of a misconfigured server.
constexpr long max_redirects = 10;

void finish(http_transfer& transfer, CURLcode code)
{
    auto& response = transfer.response;
    response.ok = code == CURLE_OK;
    response.timed_out = code == CURLE_OPERATION_TIMEDOUT;
    // A callback's own text wins, because libcurl would report only a general write error or
    // abort.
    if (!response.ok)
        response.error = transfer.failure.empty() ? curl_easy_strerror(code) : transfer.failure;
}

} // namespace

// Sets options until the first one libcurl refuses; that code fails the request.
class http_client::option_setter {
public:
    explicit option_setter(CURL* handle) : handle_(handle) {}

    template <typename Value>
    option_setter& operator()(CURLoption option, Value value)
    {
        // Once an option is refused the rest of the chain does nothing, so `code_` keeps the first
        // error.
        if (code_ == CURLE_OK)
            code_ = curl_easy_setopt(handle_, option, value);
        return *this;
    }

    CURLcode code() const { return code_; }

private:
    CURL* handle_;
    CURLcode code_ = CURLE_OK;
};

http_client::http_client(event_manager*, http_client_options options)
    : handle_(curl_easy_init()), options_(std::move(options))
{
    // The destructor does not run after this throw, and a null handle leaves nothing to release.
    if (!handle_)
        throw std::runtime_error("libcurl could not create a transfer handle");
}

http_client::~http_client()
{
    curl_easy_cleanup(handle_);
}

http_response http_client::get(const std::string& url, http_progress progress)
{
    http_response response;
    response.to_memory = true;
    // The transfer refers to the local response and progress; both outlive it because run_get
    // returns only when libcurl is done.
    http_transfer transfer{response, nullptr, &progress, &cancelled_, {}};
    run_get(transfer, url, options_.memory_get_deadline);
    return response;
}

http_response http_client::get_to_stream(const std::string& url, std::ostream& out, http_progress progress)
{
    http_response response;
    http_transfer transfer{response, &out, &progress, &cancelled_, {}};
    run_get(transfer, url, std::chrono::milliseconds::zero());
    return response;
}

http_response http_client::head(const std::string& url, std::uint64_t& length)
{
    http_response response;
    http_transfer transfer{response, nullptr, nullptr, &cancelled_, {}};
    auto set = prepare(transfer, url);
    set(CURLOPT_NOBODY, 1L)(CURLOPT_FOLLOWLOCATION, 1L);
    CURLcode code = perform(set.code());
    // Stays negative when the transfer fails or libcurl knows no length, which sets a missing
    // length apart from a real size of 0.
    curl_off_t announced = -1;
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &transfer.response.status);
    if (code == CURLE_OK)
        code = curl_easy_getinfo(handle_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    finish(transfer, code);
    if (response.ok && announced < 0) {
        // No length announced: libcurl itself saw no failure, so its text is that of success.
        response.ok = false;
        response.error = curl_easy_strerror(CURLE_OK);
    }
    // On failure the caller's `length` keeps its old value.
    if (response.ok)
        length = static_cast<std::uint64_t>(announced);
    return response;
}

void http_client::set_cancelled(bool cancelled)
{
    cancelled_ = cancelled;
}

http_client::option_setter http_client::prepare(http_transfer& transfer, const std::string& url)
{
    // Clears the previous request's options, so that a HEAD's no-body setting or an old transfer
    // pointer cannot reach this request; open connections are kept for reuse.
    curl_easy_reset(handle_);
    option_setter set(handle_);
    set(CURLOPT_SSL_VERIFYPEER, 1L)(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.ca_file.empty())
        set(CURLOPT_CAINFO, options_.ca_file.c_str());
    set(CURLOPT_PROTOCOLS_STR, "https,http")(CURLOPT_REDIR_PROTOCOLS_STR, "https");
    set(CURLOPT_MAXREDIRS, max_redirects);
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connect_timeout.count()));
    set(CURLOPT_LOW_SPEED_LIMIT, 1L)(CURLOPT_LOW_SPEED_TIME, static_cast<long>(options_.stall_timeout.count()));
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_NOPROGRESS, 0L)(CURLOPT_XFERINFOFUNCTION, &http_progress_callback);
    set(CURLOPT_XFERINFODATA, static_cast<void*>(&transfer));
    return set;
}

void http_client::run_get(http_transfer& transfer, const std::string& url, std::chrono::milliseconds deadline)
{
    auto set = prepare(transfer, url);
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(deadline.count()));
    set(CURLOPT_WRITEFUNCTION, &http_write_callback)(CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
    set(CURLOPT_HEADERFUNCTION, &http_header_callback)(CURLOPT_HEADERDATA, static_cast<void*>(&transfer));
    const CURLcode code = perform(set.code());
    // Read after a failure too, so an answer that broke off midway still shows the status it began
    // with.
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &transfer.response.status);
    finish(transfer, code);
}

CURLcode http_client::perform(CURLcode setup)
{
    if (setup != CURLE_OK)
        return setup;
    // Stops a request cancelled before it starts without contacting the server; the code is the
    // one a cancel during the transfer yields through the progress callback.
    if (cancelled_)
        return CURLE_ABORTED_BY_CALLBACK;
    return curl_easy_perform(handle_);
}

} // namespace zar::core
