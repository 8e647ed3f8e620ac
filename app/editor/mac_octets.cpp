/*
 * Splits hardware address text at the colons and reads each part as a hexadecimal byte, either
 * strictly for a whole address or leniently for one still being typed.
 */
#include "app/editor/mac_octets.hpp"

#include "app/editor/parse_number.hpp"

#include <QStringList>
#include <algorithm>

namespace zar::zel {
namespace {

std::optional<std::uint8_t> parse_octet(const QString& part)
{
    // The length limit refuses "00a", which would otherwise parse as 10.
    if (part.isEmpty() || part.size() > 2)
        return std::nullopt;
    return parse_number<std::uint8_t>(part.toStdString(), 16);
}

} // namespace

std::optional<std::vector<std::uint8_t>> parse_mac_octets(const QString& text, std::size_t count)
{
    const QStringList parts = text.split(':', Qt::KeepEmptyParts);
    if (static_cast<std::size_t>(parts.size()) != count)
        return std::nullopt;
    std::vector<std::uint8_t> octets;
    for (const QString& part : parts) {
        const auto octet = parse_octet(part);
        if (!octet)
            return std::nullopt;
        octets.push_back(*octet);
    }
    return octets;
}

bool mac_octets_begun(const QString& text, std::size_t count)
{
    const QStringList parts = text.split(':', Qt::KeepEmptyParts);
    // A trailing colon opens another part: with a count of 6, "1:2:3:4:5:6:" has seven parts and
    // is refused.
    if (static_cast<std::size_t>(parts.size()) > count)
        return false;
    // Empty text splits into one empty part, so it counts as begun for any count above zero.
    return std::all_of(parts.begin(), parts.end(),
                       [](const QString& part) { return part.isEmpty() || parse_octet(part); });
}

} // namespace zar::zel
