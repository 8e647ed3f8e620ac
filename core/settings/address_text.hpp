#pragma once

#include "core/settings/address_fields.hpp"
#include "core/value/value.hpp"

#include <optional>
#include <string>

namespace zar::core {

// Why a file's value is no whole address of `kind`, as a page's address field takes it, naming the
// value: an IPv4 address is four numbers from 0 to 255 of one to three digits joined by dots, a MAC
// address six pairs of hex digits (either case) joined by colons. Nothing when it is one. The write
// side's converter is kinder (it keeps each IPv4 group modulo 256 and fills missing groups with 0),
// which suits the page, whose fields complete what is typed; a file is taken only as written.
std::optional<std::string> address_refusal(address_kind kind, const value& v);

} // namespace zar::core
