/*
 * Grades typed text by asking the octet parser for a whole address first, then for a possible
 * beginning.
 */
#include "app/editor/mac_address_validator.hpp"

#include "app/editor/mac_octets.hpp"

namespace zar::zel {

mac_address_validator::mac_address_validator(QObject* parent) : QValidator(parent) {}

QValidator::State mac_address_validator::validate(QString& input, int&) const
{
    if (parse_mac_octets(input, octets))
        return Acceptable;
    // With six octets, "1:2:" can still grow, while "1:g" cannot.
    return mac_octets_begun(input, octets) ? Intermediate : Invalid;
}

} // namespace zar::zel
