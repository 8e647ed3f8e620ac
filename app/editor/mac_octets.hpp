#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zar::zel {

// Hardware addresses as text: octets of one or two hexadecimal digits (either case) joined by ":".

// The octets of `text` when it holds exactly `count` of them, none empty; nothing otherwise.
std::optional<std::vector<std::uint8_t>> parse_mac_octets(const QString& text, std::size_t count);

// Whether `text` may still grow into such an address: at most `count` parts, each empty or an octet.
bool mac_octets_begun(const QString& text, std::size_t count);

} // namespace zar::zel
