/*
 * Sets up the memory of a simulated bootloader, and looks at the device linked to it through its
 * wire log and a normal request.
 */
#include "tests/zarorv/bootloader/salk_sim.hpp"

#include "tests/support/link/in_process_driver.hpp"

namespace zarorv::Bootloader::test {

using namespace std::chrono_literals;

zar::devsim::bootloader_memory SALKSim::memoryFor(const zar::test_support::generated_keys& keys, uint8_t productId,
                                                  const std::vector<uint8_t>& chips, const Adjust& adjust)
{
    zar::devsim::bootloader_memory memory;
    memory.keys = keys.device_keys(productId);
    for (const auto id : chips)
        memory.salk_chips[id] = {};
    // Runs last, so a test can change the keys and chips entered above; an empty function would
    // throw if called.
    if (adjust)
        adjust(memory);
    return memory;
}

std::vector<std::vector<uint8_t>> SALKSim::writes() const
{
    std::vector<std::vector<uint8_t>> out;
    // The cast is unchecked: the device must have been made with an in-process driver.
    for (const auto& record : static_cast<zar::test_support::in_process_driver&>(*device->com->driver).wire_log()) {
        if (!record.from_device)
            out.push_back(record.bytes);
    }
    return out;
}

bool SALKSim::answersNormally() const
{
    return zar::test_support::eventually([&] { return device->com->getSerialNumberSync(100ms) != nullptr; });
}

} // namespace zarorv::Bootloader::test
