/*
 * Receives what libcurl delivers during a request and stores it in the http_transfer passed as
 * user data. The three callbacks turn libcurl's raw arguments into views and counts and hand them
 * to the take_ functions, which fill headers, body or stream and report progress. A refusal or an
 * exception becomes the return value that makes libcurl stop, and the reason is kept in `failure`
 * where there is one to tell.
 */
#include "core/http/http_transfer.hpp"

#include <algorithm>
#include <charconv>
#include <exception>
#include <ostream>
#include <system_error>

namespace zar::core {
namespace {

bool parse_decimal(std::string_view text, std::uint64_t& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be digits: "120" passes, while "120 bytes" and an empty text fail.
    return !text.empty() && error == std::errc{} && stop == end;
}

void reserve_announced(http_response& response, std::string_view value)
{
    std::uint64_t length = 0;
    if (!parse_decimal(value, length))
        return;
    // Reserving only saves reallocations, so a false or huge length costs at most the cap and does
    // not limit the body.
    response.body.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(length, max_reserved_body)));
}

void note_failure(http_transfer& transfer, const char* text) noexcept
{
    // Copying the text can itself run out of memory, and this runs inside guarded's handlers,
    // where another exception would escape into libcurl's C code.
    try {
        transfer.failure = text;
    } catch (...) {
        // libcurl's own text will have to do.
    }
}

// Runs one callback's work; an exception becomes the transfer's failure and the abort value.
template <typename Result, typename Work>
Result guarded(void* user, Result abort_value, Work work)
{
    auto& transfer = *static_cast<http_transfer*>(user);
    try {
        return work(transfer);
    } catch (const std::exception& e) {
        note_failure(transfer, e.what());
    } catch (...) {
        note_failure(transfer, "Unknown failure while receiving data");
    }
    return abort_value;
}

} // namespace

void take_header_line(http_transfer& transfer, std::string_view line)
{
    const auto colon = line.find(": ");
    // Status lines such as "HTTP/1.1 200 OK" and the blank line that ends the headers have no ": "
    // and are skipped.
    if (colon == std::string_view::npos)
        return;
    const std::string_view name = line.substr(0, colon);
    std::string_view value = line.substr(colon + 2);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n'))
        value.remove_suffix(1);

    auto& response = transfer.response;
    if (response.to_memory && name == "Content-Length")
        reserve_announced(response, value);
    response.headers.emplace(name, value);
}

bool take_body(http_transfer& transfer, std::string_view data)
{
    if (transfer.out) {
        transfer.out->write(data.data(), static_cast<std::streamsize>(data.size()));
        // A stream that went bad, for example on a full disk, stops the download here.
        return transfer.out->good();
    }
    auto& body = transfer.response.body;
    // Compares with the room left, which cannot underflow because the body never passes the limit:
    // with 10 bytes left, 10 fit and 11 fail.
    if (data.size() > max_memory_body - body.size()) {
        transfer.failure = "Response body larger than " + std::to_string(max_memory_body >> 20) + " MiB";
        return false;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    body.insert(body.end(), bytes, bytes + data.size());
    return true;
}

bool take_progress(http_transfer& transfer, std::uint64_t now, std::uint64_t total)
{
    if (transfer.cancelled && transfer.cancelled->load())
        return false;
    // The total is 0 while the size is unknown, so no listener has to divide by zero; both a null
    // pointer and an empty function mean no listener.
    if (total > 0 && transfer.progress && *transfer.progress)
        (*transfer.progress)(now, total);
    return true;
}

std::size_t http_write_callback(char* data, std::size_t size, std::size_t count, void* transfer)
{
    const std::size_t bytes = size * count;
    // Returning fewer bytes than were delivered tells libcurl to fail the transfer with a write
    // error.
    return guarded(transfer, std::size_t{0}, [&](http_transfer& t) { return take_body(t, {data, bytes}) ? bytes : 0; });
}

std::size_t http_header_callback(char* data, std::size_t size, std::size_t count, void* transfer)
{
    const std::size_t bytes = size * count;
    return guarded(transfer, std::size_t{0}, [&](http_transfer& t) {
        take_header_line(t, {data, bytes});
        return bytes;
    });
}

int http_progress_callback(void* transfer, curl_off_t download_total, curl_off_t download_now, curl_off_t, curl_off_t)
{
    return guarded(transfer, 1, [&](http_transfer& t) {
        // Clamped first, since a negative count would turn into an enormous unsigned one.
        const auto now = static_cast<std::uint64_t>(std::max<curl_off_t>(download_now, 0));
        const auto total = static_cast<std::uint64_t>(std::max<curl_off_t>(download_total, 0));
        // For this callback 0 means go on and any other value aborts, the reverse of
        // take_progress.
        return take_progress(t, now, total) ? 0 : 1;
    });
}

} // namespace zar::core
