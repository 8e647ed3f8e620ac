#include "zarorv/bootloader/bootloader_extension.hpp"

namespace zarorv::Bootloader {

bool hasPipeline(Device& device)
{
    return !device.getBootloader().phases.empty();
}

bool Extension::handleOpenFailure(Device::OpenFlags, const Device::OpenHandler&)
{
    return !hasPipeline(device);
}

void Extension::setRepo(std::unique_ptr<FWRepo> repository)
{
    repo = std::move(repository);
}

} // namespace zarorv::Bootloader
