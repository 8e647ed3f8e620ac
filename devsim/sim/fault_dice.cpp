/*
 * Decides by seeded random draws which faults strike a reply and counts each strike. All draws
 * come from one generator, so the same seed repeats a run only if the methods are called in the
 * same order.
 */
#include "devsim/sim/fault_dice.hpp"

#include "devsim/sim/frame_stream.hpp"

namespace zar::devsim {
namespace {

constexpr std::uint16_t dwcan_01 = 1;
constexpr std::size_t burst_frames = 64;

} // namespace

fault_dice::fault_dice(chance_faults rates) : rates(rates), random(rates.seed) {}

bool fault_dice::strikes(unsigned rate)
{
    // A zero rate draws nothing and leaves the sequence for the other faults untouched; a rate of
    // 1000 strikes every time.
    return rate > 0 && random() % 1000 < rate;
}

bool fault_dice::drops()
{
    if (!strikes(rates.drop))
        return false;
    ++tally_.dropped;
    return true;
}

std::chrono::milliseconds fault_dice::delay()
{
    if (!strikes(rates.delay))
        return std::chrono::milliseconds{0};
    ++tally_.delayed;
    // The remainder is 0 to 250, which gives 50 to 300 ms.
    return std::chrono::milliseconds(50 + random() % 251);
}

byte_vector fault_dice::garbage()
{
    if (!strikes(rates.garbage))
        return {};
    ++tally_.garbled;
    byte_vector bytes(1 + random() % 64);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

byte_vector fault_dice::frame_burst()
{
    if (!strikes(rates.frame_burst))
        return {};
    ++tally_.frame_bursts;
    return stream_of(dwcan_01, sample_can_frames(burst_frames, random()));
}

} // namespace zar::devsim
