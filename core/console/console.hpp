#pragma once

#include <ostream>

namespace zar::core {

// Prints faults in building a form to std::cout: red error lines, then plain continuation lines.
// Colour is written only when std::cout is a terminal. The application keeps one for its whole run.
//
//   c.console_error() << "message" << c.console_endl();
//   c.console_reset() << "Setting id: " << id << c.console_endl();
class console {
public:
    using manipulator = std::ostream& (*)(std::ostream&);

    console() = default;
    console(const console&) = delete;
    console& operator=(const console&) = delete;
    // Leaves the terminal's background colour at its default.
    ~console();

    // std::cout after a red "Error: "; what follows stays red up to console_endl.
    std::ostream& console_error() const;
    // Resets the colour, ends the line and flushes.
    manipulator console_endl() const;
    // std::cout with the foreground colour reset.
    std::ostream& console_reset() const;
};

} // namespace zar::core
