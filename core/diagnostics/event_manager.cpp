/*
 * Puts a context path in front of each message and hands the text to the listeners. The path has
 * two parts: entries shared by all threads, guarded by the mutex, and lines private to each
 * thread, which need no lock. Lines are stored as parts and turned into text only when a message
 * is logged and someone listens, which keeps entering and leaving them cheap.
 */
#include "core/diagnostics/event_manager.hpp"

#include <charconv>
#include <vector>

namespace zar::core {

struct event_manager::line {
    const event_manager* owner;
    // Both texts are views, so the verb's characters must outlive the line just as the name's
    // must.
    std::string_view verb;
    std::string_view name;
    std::size_t index;
    bool indexed;

    void append_to(std::string& text) const
    {
        text += verb;
        if (!indexed) {
            text += ' ';
            text += name;
            return;
        }
        text += " array index ";
        // A 64-bit index has at most 20 digits, so the buffer cannot run out and the error code is
        // not checked.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof(digits), index).ptr;
        text.append(digits, end);
    }
};

std::vector<event_manager::line>& event_manager::thread_lines()
{
    thread_local std::vector<line> lines;
    return lines;
}

int event_manager::add_listener(const listener& l)
{
    // An empty function would make every later log throw, from whichever thread logs.
    if (!l)
        return no_listener;
    std::lock_guard lock(mutex_);
    listeners_.emplace(next_id_, l);
    // Ids only count up, so a removed listener's id is not handed out again.
    return next_id_++;
}

void event_manager::remove_listener(int id)
{
    std::lock_guard lock(mutex_);
    listeners_.erase(id);
}

void event_manager::log(const std::string& message, event_level level)
{
    std::lock_guard lock(mutex_);
    if (listeners_.empty())
        return;
    const std::string text = compose(message);
    // Listeners run with the mutex held, so one that logs, adds or removes a listener on this
    // manager would lock it a second time and must not do so.
    for (auto& [id, l] : listeners_)
        l(text, level);
}

std::string event_manager::compose(const std::string& message) const
{
    std::string text;
    std::size_t depth = 0;
    const auto entry_start = [&] {
        // Depth grows only with indenting on. With it off every entry starts a new line; with it
        // on only the first does, and later breaks come from entry_end.
        if (depth == 0)
            text += '\n';
        if (indent_contexts_) {
            text.append(2 * depth, ' ');
            ++depth;
        }
    };
    const auto entry_end = [&] {
        text += ": ";
        if (break_contexts_)
            text += '\n';
    };
    // With both options on, entry "A", line "read x" and message "m" give a newline, "A: ", a
    // newline, "  read x: ", a newline and "    m".
    for (const auto& entry : contexts_) {
        entry_start();
        text += entry;
        entry_end();
    }
    for (const auto& entry : thread_lines()) {
        if (entry.owner != this)
            continue;
        entry_start();
        entry.append_to(text);
        entry_end();
    }
    if (indent_contexts_)
        text.append(2 * depth, ' ');
    text += message;
    return text;
}

void event_manager::push_context(const std::string& entry)
{
    std::lock_guard lock(mutex_);
    contexts_.push_back(entry);
}

void event_manager::pop_context()
{
    std::lock_guard lock(mutex_);
    if (!contexts_.empty())
        contexts_.pop_back();
}

void event_manager::enter_line(std::string_view verb, std::string_view name)
{
    thread_lines().push_back({this, verb, name, 0, false});
}

void event_manager::enter_line(std::string_view verb, std::size_t index)
{
    thread_lines().push_back({this, verb, std::string_view{}, index, true});
}

void event_manager::leave_line()
{
    // Removes the thread's last line whichever manager entered it, so enters and leaves must nest
    // strictly across managers.
    auto& lines = thread_lines();
    if (!lines.empty())
        lines.pop_back();
}

void event_manager::set_indent_contexts(bool on)
{
    std::lock_guard lock(mutex_);
    indent_contexts_ = on;
}

void event_manager::set_break_contexts(bool on)
{
    std::lock_guard lock(mutex_);
    break_contexts_ = on;
}

} // namespace zar::core
