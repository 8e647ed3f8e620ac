#pragma once

#include "core/diagnostics/event_level.hpp"

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zar::core {

// The process's one diagnostics hub: messages get the current context path in front of them and go
// to every listener, on the logging thread, under one mutex.
class event_manager {
public:
    using listener = std::function<void(std::string, event_level)>;

    // Returned by add_listener for a listener without a target, which is not stored.
    static constexpr int no_listener = -1;

    event_manager() = default;
    event_manager(const event_manager&) = delete;
    event_manager& operator=(const event_manager&) = delete;

    int add_listener(const listener& l);
    // Stops a listener; unknown ids are ignored.
    void remove_listener(int id);

    void log(const std::string& message, event_level level);

    void push_context(const std::string& entry);
    // Does nothing on an empty path.
    void pop_context();

    // A line of the calling thread's path kept as its parts, "<verb> <name>" or "<verb> array index
    // <index>", and composed only when that thread logs; it follows the pushed entries. Neither
    // locks nor allocates once the thread's stack has grown; `name` must outlive the line.
    void enter_line(std::string_view verb, std::string_view name);
    void enter_line(std::string_view verb, std::size_t index);
    // Drops the calling thread's last line.
    void leave_line();

    void set_indent_contexts(bool on);
    void set_break_contexts(bool on);

private:
    struct line;

    // Every manager's lines of the calling thread; a manager composes only its own.
    static std::vector<line>& thread_lines();
    std::string compose(const std::string& message) const;

    std::mutex mutex_;
    std::unordered_map<int, listener> listeners_;
    int next_id_ = 0;
    std::vector<std::string> contexts_;
    bool indent_contexts_ = false;
    bool break_contexts_ = false;
};

} // namespace zar::core
