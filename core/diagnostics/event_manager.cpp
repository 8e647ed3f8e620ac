#include "core/diagnostics/event_manager.hpp"

namespace zar::core {

int event_manager::add_listener(const listener& l)
{
    // An empty function would make every later log throw, from whichever thread logs.
    if (!l)
        return no_listener;
    std::lock_guard lock(mutex_);
    listeners_.emplace(next_id_, l);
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
    for (auto& [id, l] : listeners_)
        l(text, level);
}

std::string event_manager::compose(const std::string& message) const
{
    std::string text;
    std::size_t depth = 0;
    for (const auto& entry : contexts_) {
        if (depth == 0)
            text += '\n';
        if (indent_contexts_) {
            text.append(2 * depth, ' ');
            ++depth;
        }
        text += entry;
        text += ": ";
        if (break_contexts_)
            text += '\n';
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
