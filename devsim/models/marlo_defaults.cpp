#include "devsim/models/marlo_defaults.hpp"

#include "devsim/models/settings_records.hpp"

#include <cstdint>

// Written field by field at the block's documented offsets, apart from any serializer of the host,
// so that a fault on one side is not mirrored on the other. Sleep mode "Disabled" and the switch on
// "DW CAN" are both zeros.
namespace zar::devsim {
namespace {

// The DW CAN channel is kept in a record of the LSFT CAN layout.
constexpr std::size_t marlo_dwcan_1 = 4;
constexpr std::size_t marlo_swcan_1 = 16;
constexpr std::size_t marlo_lsftcan_1 = 30;
constexpr std::size_t marlo_net_enables = 42;

// DW CAN 01 (network 0) alone.
constexpr std::uint16_t marlo_enabled_networks = 0x0001;

} // namespace

byte_vector marlo_default_settings()
{
    byte_vector block(marlo_settings_size, 0);
    put_can_head(block, marlo_dwcan_1, can_500000);
    put_can_head(block, marlo_swcan_1, can_33333);
    put_can_head(block, marlo_lsftcan_1, can_125000);
    set_u16(block, marlo_net_enables, marlo_enabled_networks);
    return block;
}

} // namespace zar::devsim
