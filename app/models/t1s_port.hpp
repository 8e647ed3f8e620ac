#pragma once

#include <string>

namespace zar::core {
class value;
}

namespace zar::zel {

class ethernet2_settings;
class group_settings;

// Adds the form of a 10BASE-T1S port to `page`: the port's one link speed and its T1S group with
// the rows of `t1s_options`. It is added even without its records; its rows then edit values of
// their own, which never reach the device.
ethernet2_settings* add_t1s_port(group_settings& page, const std::string& title, core::value* ethernet,
                                 core::value* t1s, int t1s_options);

} // namespace zar::zel
