/*
 * Registers a listener that keeps the first error-level message logged on the thread that built
 * the object, rewritten into one readable line. Messages may arrive from other threads, so the
 * thread test comes first and text_ is touched only under mutex_. Once text_ is set, later errors
 * are dropped.
 */
#include "core/diagnostics/first_error.hpp"

#include <regex>

namespace zar::core {
namespace {

// One context line of a field at the start of the text: its index or its name.
const std::regex field_line(R"(^\s*(?:Reading|Writing) (?:array index (\d+)|([^\s:]+)): *)");

std::string joined_lines(const std::string& text)
{
    // Spaces are trimmed only at the start of a line, and blank lines vanish: lines "  a", "" and
    // " b" give "a b".
    std::string joined;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::size_t first = text.find_first_not_of(' ', start);
        if (first != std::string::npos && first < end) {
            if (!joined.empty())
                joined += ' ';
            joined.append(text, first, end - first);
        }
        start = end + 1;
    }
    return joined;
}

} // namespace

first_error::first_error(event_manager& events) : events_(events), thread_(std::this_thread::get_id())
{
    id_ = events_.add_listener([this](const std::string& text, event_level level) {
        if (level != event_level::error || std::this_thread::get_id() != thread_)
            return;
        const std::lock_guard hold(mutex_);
        if (!text_)
            text_ = readable_failure(text);
    });
}

first_error::~first_error()
{
    // The listener captures this, so it has to go before the members it uses are destroyed.
    events_.remove_listener(id_);
}

std::optional<std::string> first_error::text() const
{
    const std::lock_guard hold(mutex_);
    return text_;
}

std::string readable_failure(const std::string& logged)
{
    std::string path;
    auto rest = logged.cbegin();
    std::smatch line;
    // match_continuous pins each match to the end of the last, so a context-like line further down
    // in the reason stays there. Name a, index 3 and name b build "a[3].b".
    while (std::regex_search(rest, logged.cend(), line, field_line, std::regex_constants::match_continuous)) {
        if (line[1].matched)
            path += "[" + line[1].str() + "]";
        else
            path += (path.empty() ? "" : ".") + line[2].str();
        rest = line[0].second;
    }
    const std::string reason = joined_lines(std::string(rest, logged.cend()));
    return path.empty() ? reason : path + ": " + reason;
}

} // namespace zar::core
