/*
 * Decides whether opening a device leads to flashing it. A device that opened normally is offered
 * an update when the versions differ or force is set; one that failed to open is flashed as
 * sitting in its bootloader. Both paths need a pipeline and a repository, and both end in the
 * runner, whose result becomes theirs.
 */
#include "zarorv/bootloader/bootloader_extension.hpp"

#include "zarorv/bootloader/update_required.hpp"

namespace zarorv::Bootloader {
namespace {

constexpr Device::OpenFlags noOffer = 1;
constexpr Device::OpenFlags force = 2;
constexpr const char* requiredQuestion = "A firmware update is required to use this device, continue?";

// Every directive other than these two counts as consent.
bool proceeds(Device::OpenDirective answer)
{
    return answer != Device::OpenDirective::Abandon && answer != Device::OpenDirective::SkipUpdate;
}

} // namespace

bool hasPipeline(Device& device)
{
    return !device.getBootloader().phases.empty();
}

bool Extension::onDeviceOpen(Device::OpenFlags flags, const Device::OpenHandler& handler)
{
    // The noOffer bit wins here even together with force: flags 3 leave a working device alone.
    if ((flags & noOffer) || !hasPipeline(device) || !repo)
        return true;
    const bool forced = flags & force;
    if (!forced && !updateRequired(device, *repo))
        return true;
    // Without a handler nobody can be asked, and the update goes ahead.
    const auto answer =
        handler ? handler(Device::OpenStatusType::UpdateOffered,
                          "A firmware update is available for " + device.describe() + ", update now?", std::nullopt)
                : Device::OpenDirective::Proceed;
    if (answer == Device::OpenDirective::Abandon)
        return false;
    if (answer == Device::OpenDirective::SkipUpdate)
        return true;
    return runner(device, *repo, handler, false, forced);
}

bool Extension::handleOpenFailure(Device::OpenFlags flags, const Device::OpenHandler& handler)
{
    if (!hasPipeline(device))
        return true;
    if (!repo)
        return false;
    // Flags 1 ask first, while flags 0, 2 and 3 flash without a question, as does a missing
    // handler.
    if ((flags & noOffer) && !(flags & force) && handler &&
        !proceeds(handler(Device::OpenStatusType::UpdateQuestion, requiredQuestion, std::nullopt)))
        return false;
    // Force is passed as true whatever the flags say, unlike in onDeviceOpen.
    return runner(device, *repo, handler, true, true);
}

void Extension::setRepo(std::unique_ptr<FWRepo> repository)
{
    // A pointer obtained earlier from getRepo dangles after this.
    repo = std::move(repository);
}

} // namespace zarorv::Bootloader
