/*
 * Tests a serial against a rule, comparing text for a prefix and converted numbers for a range.
 */
#include "zarorv/models/serial_rule.hpp"

#include "zarorv/device/device.hpp"

#include <string>

namespace zarorv {

bool SerialRule::matches(std::string_view serial) const
{
    // A serial shorter than the prefix fails: "3" does not match "30".
    if (last.empty())
        return serial.substr(0, first.size()) == first;
    const auto value = Device::serialTextToNumber(std::string(serial));
    return Device::serialTextToNumber(std::string(first)) <= value &&
           value <= Device::serialTextToNumber(std::string(last));
}

} // namespace zarorv
