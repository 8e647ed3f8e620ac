/*
 * Gives the shared MISC IO section this model's labels and bit numbers, and keeps a named pointer
 * to its GPS box.
 */
#include "app/sections/toven2_misc_io.hpp"

namespace zar::zel {

toven2_misc_io::toven2_misc_io(const misc_io_values& values)
    : misc_io_settings(
          misc_io_layout{
              .top = {{"Enable GPS Reporting", 10}},
              .digital = {{"EMISC 1", 1}, {"EMISC 2", 2}, {"MISC 5", 3}, {"MISC 6", 4}},
              .enable_40v = "Enable 40V (EMISC1-2)",
              .analog = {{"EMISC 1", 5}, {"EMISC 2", 6}, {"Vehicle Battery", 7}, {"Temperature", 8}},
              .pins = {"EMISC 1", "EMISC 2", "MISC 5", "MISC 6"},
          },
          values)
{}

void toven2_misc_io::made()
{
    // Depends on the GPS entry staying first in the layout's top list.
    gps = top[0];
}

} // namespace zar::zel
