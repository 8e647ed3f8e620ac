/*
 * Passes script commands to the library device, turning the location number into the library's
 * memory type for starting, clearing and uploading. Stopping takes no location.
 */
#include "core/device/orvix/orvix_kinlet_script.hpp"

namespace zar::core {

orvix_kinlet_script::orvix_kinlet_script(const std::shared_ptr<zarorv::Device>& library_device)
    : library_device(library_device)
{}

zarorv::Disk::MemoryType orvix_kinlet_script::memory_of(int location)
{
    // No location is refused: 0, 2 and -1 all select the SD card, so an unintended number acts on
    // that memory.
    return location == internal_flash ? zarorv::Disk::MemoryType::Flash : zarorv::Disk::MemoryType::SD;
}

bool orvix_kinlet_script::start(int location)
{
    return library_device->startScript(memory_of(location));
}

bool orvix_kinlet_script::stop()
{
    return library_device->stopScript();
}

bool orvix_kinlet_script::clear(int location)
{
    return library_device->clearScript(memory_of(location));
}

bool orvix_kinlet_script::upload(std::istream& script, int location)
{
    return library_device->uploadScript(script, memory_of(location));
}

} // namespace zar::core
