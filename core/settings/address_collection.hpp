/*
 * Gathers the paths of a layout's address fields by passing a visitor through field_walk, which
 * picks out the address types at compile time.
 */
#pragma once

#include "core/settings/address_fields.hpp"
#include "core/settings/addresses.hpp"
#include "core/settings/field_walk.hpp"

#include <concepts>
#include <string>

namespace zar::core {

// The leaves of a layout that hold addresses.
struct address_leaves {
    address_fields& out;

    template <class M>
    void visit(const std::string& path)
    {
        // Any other leaf type matches neither branch and adds nothing.
        if constexpr (std::same_as<M, ipv4_address>)
            out[path] = address_kind::ipv4;
        else if constexpr (std::same_as<M, mac_address>)
            out[path] = address_kind::mac;
    }
};

// `out` is not cleared first: new paths join its entries, and a repeated path is overwritten.
template <class M>
void collect_addresses(const std::string& path, address_fields& out)
{
    address_leaves leaves{out};
    field_walk<M, address_leaves>::walk(path, leaves);
}

} // namespace zar::core
