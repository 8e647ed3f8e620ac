/*
 * Colours fault output on std::cout through rang's manipulators; console_endl returns a pointer to
 * end_line, which the stream calls when it is inserted, so the reset happens at the end of the
 * message.
 */
#include "core/console/console.hpp"

#include <iostream>
#include <rang.hpp>

namespace zar::core {
namespace {

std::ostream& end_line(std::ostream& os)
{
    return os << rang::fg::reset << '\n' << std::flush;
}

} // namespace

console::~console()
{
    std::cout << rang::bg::reset;
}

std::ostream& console::console_error() const
{
    return std::cout << rang::fg::reset << rang::fg::red << "Error: " << rang::fg::reset << rang::fg::red;
}

console::manipulator console::console_endl() const
{
    return end_line;
}

std::ostream& console::console_reset() const
{
    return std::cout << rang::fg::reset;
}

} // namespace zar::core
