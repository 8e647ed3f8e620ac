#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace zar::test_support {

// Starts `command` (a program path, or a name looked up in PATH, and its arguments) as a child
// that the kernel kills when the thread that started it ends, so a test that crashes or is halted
// by a sanitizer leaves no process behind holding its output. Start it from a thread that outlives
// it. Its standard output and error go to `output` and `errors`, or stay the test's when -1.
// Throws std::runtime_error when the program cannot be started.
pid_t start_child(const std::vector<std::string>& command, int output = -1, int errors = -1);

// First thing in a child forked off a test: the kernel kills the child when its parent ends, and
// it ends at once if `parent` (the parent's pid, taken before the fork) has already gone.
void end_with_parent(pid_t parent);

} // namespace zar::test_support
