/*
 * Picks a product name by the last character of the serial; with duplicate entries the first one
 * wins.
 */
#include "zarorv/models/partner_names.hpp"

#include <algorithm>

namespace zarorv {

std::string brandedName(std::string_view serial, std::span<const PartnerName> names, std::string productName)
{
    // Calling back() on an empty view is undefined, so this check must stay ahead of the search.
    if (serial.empty())
        return productName;
    const auto match = std::find_if(names.begin(), names.end(),
                                    [last = serial.back()](const PartnerName& p) { return p.lastCharacter == last; });
    return match != names.end() ? match->name : productName;
}

} // namespace zarorv
