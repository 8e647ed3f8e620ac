/*
 * Turns the text of one datagram into a typed request, or into nothing when it does not fit the
 * protocol. The text is cut at blanks, its first word must be a number, and the command together
 * with the count of words picks the request. For example, "2 lock com 500" gives four words and
 * becomes lock_com with number 500.
 */
#include "devsim/mobrel/service_request.hpp"

#include <charconv>
#include <vector>

namespace zar::devsim {
namespace {

std::vector<std::string_view> words_of(std::string_view text)
{
    // The rest after the last blank is added even when empty, so there is at least one word; two
    // blanks in a row give an empty word between them.
    std::vector<std::string_view> words;
    size_t start = 0;
    for (size_t at = text.find(' '); at != std::string_view::npos; at = text.find(' ', start)) {
        words.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    words.push_back(text.substr(start));
    return words;
}

template <typename Number>
std::optional<Number> whole_number(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so "12x" fails the end check,
    // while 70000 read as a 16-bit port fails with a range error.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<service_request> numbered(request_kind kind, std::string_view text)
{
    const auto number = whole_number<std::int64_t>(text);
    if (!number)
        return std::nullopt;
    return service_request{kind, *number};
}

std::optional<service_request> close_request(std::string_view address, std::string_view port)
{
    const auto number = whole_number<std::uint16_t>(port);
    if (!number)
        return std::nullopt;
    return service_request{std::string(address), *number};
}

std::optional<service_request> com_request(const std::vector<std::string_view>& words)
{
    // Indexing is in bounds because parse_request comes here only with three words or more.
    const std::string_view command = words[1];
    if (words.size() == 3 && command == "load")
        return service_request{request_kind::load_com};
    if (words.size() == 3 && command == "unlock")
        return service_request{request_kind::unlock_com};
    if (words.size() == 4 && command == "lock")
        return numbered(request_kind::lock_com, words[3]);
    if (words.size() == 4 && command == "store")
        return numbered(request_kind::store_com, words[3]);
    return std::nullopt;
}

} // namespace

std::optional<service_request> parse_request(std::string_view text)
{
    const auto words = words_of(text);
    // Any unsigned number passes as the client's version; its value is not compared.
    if (words.size() < 2 || !whole_number<unsigned>(words[0]))
        return std::nullopt;
    const std::string_view command = words[1];
    if (words.size() == 2 && command == "version")
        return service_request{request_kind::version};
    if (words.size() == 2 && command == "find")
        return service_request{request_kind::find};
    if (words.size() == 2 && command == "open")
        return service_request{request_kind::open};
    if (words.size() == 4 && command == "close")
        return close_request(words[2], words[3]);
    if (words.size() >= 3 && words[2] == "com")
        return com_request(words);
    return std::nullopt;
}

} // namespace zar::devsim
