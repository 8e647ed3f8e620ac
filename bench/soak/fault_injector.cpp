/*
 * Passes requests to a simulated device and damages some of its replies on the way back. The
 * service reaches answer through the callback from served. Each fault rolls its own dice, so
 * unless it is dropped, one reply can be late, garbled and followed by frames at once.
 */
#include "bench/soak/fault_injector.hpp"

#include "devsim/sim/frame_stream.hpp"

#include <chrono>
#include <thread>

namespace zar::soak {
namespace {

constexpr std::uint16_t dwcan_01 = 1;
constexpr std::size_t burst_frames = 64;

} // namespace

fault_injector::fault_injector(devsim::device_profile profile, std::uint32_t seed, fault_rates rates)
    : device(std::move(profile)), rates(rates), random(seed)
{}

devsim::served_device fault_injector::served()
{
    // The callback holds a plain pointer to this object, which must outlive its use.
    return {device.profile().serial, [this](devsim::byte_view bytes) { return answer(bytes); }};
}

bool fault_injector::strikes(unsigned rate)
{
    // A rate of 20 strikes on remainders 0 to 19, or 2 % of the replies; 0 never strikes and 1000
    // always does.
    return random() % 1000 < rate;
}

devsim::byte_vector fault_injector::answer(devsim::byte_view bytes)
{
    // Guards the device and the generator, and stays held through a delay, so other requests wait
    // as well.
    const std::lock_guard hold(lock);
    auto reply = device.receive(bytes);
    if (reply.empty())
        return reply;
    if (strikes(rates.drop)) {
        ++counts_.dropped;
        return {};
    }
    if (strikes(rates.delay)) {
        ++counts_.delayed;
        // The service answers on its own thread: the whole service is late, as a busy one is.
        std::this_thread::sleep_for(std::chrono::milliseconds(50 + random() % 250));
    }
    if (strikes(rates.garbage)) {
        ++counts_.garbled;
        devsim::byte_vector garbage(1 + random() % 64);
        for (auto& byte : garbage)
            byte = static_cast<std::uint8_t>(random());
        reply.insert(reply.begin(), garbage.begin(), garbage.end());
    }
    if (strikes(rates.frames)) {
        ++counts_.frame_bursts;
        const auto frames = devsim::stream_of(dwcan_01, devsim::sample_can_frames(burst_frames, random()));
        reply.insert(reply.end(), frames.begin(), frames.end());
    }
    return reply;
}

} // namespace zar::soak
