/*
 * Gives the shared MISC IO section this family's labels and bit numbers, and keeps named pointers
 * to its two reporting boxes.
 */
#include "app/sections/toven3_misc_io.hpp"

namespace zar::zel {

toven3_misc_io::toven3_misc_io(const misc_io_values& values)
    : misc_io_settings(
          misc_io_layout{
              .top = {{"Enable GPS Reporting", 10}, {"Enable Orientation Reporting", 11}},
              .digital = {{"MISC 1", 1}, {"MISC 2", 2}, {"MISC 3", 3}, {"MISC 4", 4}},
              .enable_40v = "Enable 40V (MISC2)",
              .analog = {{"MISC 2", 6}, {"Vehicle Battery", 7}, {"Temperature", 8}},
              .pins = {"MISC 1", "MISC 2", "MISC 3", "MISC 4"},
          },
          values)
{}

void toven3_misc_io::made()
{
    // Both indices follow the layout's top list, so reordering that list means changing them too.
    gps = top[0];
    orientation = top[1];
}

} // namespace zar::zel
