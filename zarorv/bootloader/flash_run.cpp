/*
 * Walks a device's bootloader pipeline and brings its chips to the repository's firmware.
 * `prepare` first turns the Flash phases into `steps`, each with a decision, and stops the run
 * before any phase has been carried out if a chip or image is unusable. `run` then passes the
 * phases in order to `runPhase`, and the first one that returns false ends the run. `flash`
 * records each finished chip in `flashed`, which later decides whether `complete` has work to do
 * and whether the closing connection check is made. `steps` and `flashed` are not cleared, so each
 * run needs its own object, as `flashChips` gives it.
 */
#include "zarorv/bootloader/flash_run.hpp"

#include "zarorv/bootloader/bootloader_clock.hpp"
#include "zarorv/bootloader/flash_completion.hpp"
#include "zarorv/bootloader/image_check.hpp"
#include "zarorv/firmware/debug_print.hpp"
#include "zarorv/link/commands.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

namespace zarorv::Bootloader {
namespace {

using namespace std::chrono_literals;

constexpr auto phaseReconnectTimeout = 60000ms;
constexpr auto bootloaderTimeout = 30000ms;
constexpr auto searchInterval = 100ms;

// Whether the device reports running the image's major and minor version. A chip it reports no
// version for is not taken as current: it is flashed.
bool runs(const std::vector<VersionReport>& reports, uint8_t chip, const DeviceAppVersion& version)
{
    // The comparison is for equality, not order: a chip reporting 3.4 is current for an image 3.4,
    // but is flashed for 3.5 and for 3.3 alike.
    return std::any_of(reports.begin(), reports.end(), [&](const VersionReport& report) {
        return report.id == chip && report.major == version.major && report.minor == version.minor;
    });
}

// The pipeline's ForceFlash setting; absent, or not a bool, is false.
bool alwaysFlash(const BootloaderPipeline& pipeline)
{
    const auto setting = pipeline.settings.find(BootloaderSetting::ForceFlash);
    if (setting == pipeline.settings.end())
        return false;
    // `get_if` gives null when the setting holds another type, where `std::get` would throw.
    const bool* value = std::get_if<bool>(&setting->second);
    return value && *value;
}

} // namespace

bool flashChips(Device& device, const FWRepo& repo, Device::OpenHandler handler, bool inBootloader, bool force)
{
    return FlashRun(device, repo, std::move(handler), inBootloader, force).run();
}

FlashRun::FlashRun(Device& device, const FWRepo& repo, Device::OpenHandler handler, bool inBootloader, bool force,
                   ChipCommunicationFactory make)
    : device(device), repo(repo), progress(std::move(handler)), inBootloader(inBootloader), force(force),
      make(std::move(make))
{}

bool FlashRun::run()
{
    // This local copy has to live until the run ends, because the steps keep pointers to its
    // phases and `stepOf` compares their addresses.
    const auto pipeline = device.getBootloader();
    if (pipeline.phases.empty())
        return false;
    // However the run ends, the device is watched again and its link reads for itself.
    const Lifetime quiet = device.suppressDisconnects();
    // Reads that were already paused before the run stay paused; only a pause left behind by the
    // run itself is undone. Being declared after `quiet`, `reading` is destroyed first, so reads
    // resume while disconnects are still suppressed.
    const bool pausedBefore = device.com->readsArePaused();
    const Lifetime reading([this, pausedBefore] {
        if (!pausedBefore && device.com->readsArePaused())
            device.com->resumeReads();
    });
    if (!prepare(pipeline))
        return false;
    // A run that flashes no chip leaves the device alone: entering its bootloader would strand it
    // there, as only a flashed chip's application is started again.
    flashesAny =
        std::any_of(steps.begin(), steps.end(), [](const FlashStep& step) { return step.plan == Plan::Flash; });
    for (const auto& phase : pipeline.phases) {
        if (!runPhase(*phase))
            return false;
    }
    return completeFlash(device, progress.within({}), !flashed.empty());
}

bool FlashRun::prepare(const BootloaderPipeline& pipeline)
{
    // The repository reads its images on demand.
    auto& images = const_cast<FWRepo&>(repo);
    const auto reports = device.getComponentVersions(true);
    const bool always = force || alwaysFlash(pipeline);
    // Skipped chips count too, since this is the number of Flash phases and each of them becomes a
    // step. The third of four therefore reads "(3 of 4)" whether or not the others are flashed.
    const auto count = std::count_if(pipeline.phases.begin(), pipeline.phases.end(), [](const auto& phase) {
        return phase->getType() == BootloaderPhase::Type::Flash;
    });
    for (const auto& phase : pipeline.phases) {
        if (phase->getType() != BootloaderPhase::Type::Flash)
            continue;
        const auto& flashPhase = static_cast<const FlashPhase&>(*phase);
        FlashStep step{&flashPhase,
                       {},
                       Plan::Flash,
                       "(" + std::to_string(steps.size() + 1) + " of " + std::to_string(count) + ")"};
        if (!findChipInfo(device, flashPhase.chip, step.chip)) {
            debugPrint("Failed to find chip info for chip id: " + std::to_string(flashPhase.chip));
            return false;
        }
        // The order of these tests matters. A chip without an image is skipped even when flashing
        // is forced, and a current chip is passed over before its communication and image are
        // looked at, so a broken image for it does not stop the run.
        const auto available = images.getVersion(step.chip.imageName);
        if (!available) {
            step.plan = Plan::NoImageVersion;
        } else if (!always && runs(reports, step.chip.id, *available)) {
            // The communication made here is dropped at once; it only shows that the chip can be
            // programmed. `flash` makes its own.
            step.plan = Plan::Current;
        } else if (!make(device, flashPhase, step.chip)) {
            progress.report(std::string(step.chip.name) + " " + step.place + ": no way to program this chip");
            return false;
        } else if (!checkImage(device, flashPhase, step.chip, repo)) {
            progress.report(std::string(step.chip.name) + " " + step.place +
                            ": the firmware image is missing or broken");
            return false;
        }
        steps.push_back(std::move(step));
    }
    const bool anyImage = std::any_of(steps.begin(), steps.end(),
                                      [](const FlashStep& step) { return step.plan != Plan::NoImageVersion; });
    // Only the caller's `force` makes a lack of images an error. With the pipeline's ForceFlash
    // setting alone, every chip is skipped and the run still succeeds. A forced run of a pipeline
    // without Flash phases fails here too, as `steps` is empty.
    if (force && !anyImage) {
        progress.report("No firmware image for this device");
        return false;
    }
    return true;
}

bool FlashRun::runPhase(const BootloaderPhase& phase)
{
    switch (phase.getType()) {
    case BootloaderPhase::Type::Flash:
        // The pointer is not null: `prepare` either added a step for each Flash phase of this
        // pipeline or ended the run.
        return flash(*stepOf(phase));
    case BootloaderPhase::Type::Finalize:
        return complete(static_cast<const FinalizePhase&>(phase).chip, true);
    case BootloaderPhase::Type::EnterApplication:
        return complete(static_cast<const EnterApplicationPhase&>(phase).chip, false);
    case BootloaderPhase::Type::Reconnect:
        return !flashesAny || reconnect();
    case BootloaderPhase::Type::EnterBootloader:
        // Failures are only printed in there, so this phase cannot end the run by itself.
        enterBootloader();
        return true;
    case BootloaderPhase::Type::Wait:
        if (flashesAny)
            bootloaderClock()->sleepFor(std::chrono::milliseconds(static_cast<const WaitPhase&>(phase).milliseconds));
        return true;
    }
    return false;
}

bool FlashRun::flash(const FlashStep& step)
{
    const std::string name = step.chip.name;
    // A skipped chip reports its line as finished and stays out of `flashed`, so its later
    // Finalize and EnterApplication phases do nothing.
    if (step.plan == Plan::NoImageVersion) {
        progress.report("Skipping " + name + " " + step.place + ": the firmware holds no image for it", 1.0);
        return true;
    }
    if (step.plan == Plan::Current) {
        progress.report("Skipping " + name + " " + step.place + ": it runs this firmware already", 1.0);
        return true;
    }
    const std::string title = "Flashing " + name + " " + step.place;
    progress.report(title, 0.0);
    const auto chip = make(device, *step.phase, step.chip);
    if (!chip)
        return false;
    const auto id = std::to_string(step.chip.id);
    if (!chip->open()) {
        debugPrint("Failed to open communication while flashing chip id: " + id);
        return false;
    }
    if (!chip->flash(repo, progress.within(title))) {
        debugPrint("Failed to flash chip id: " + id);
        return false;
    }
    if (!chip->close()) {
        debugPrint("Failed to close communication while flashing chip id: " + id);
        return false;
    }
    // Reached only after opening, flashing and closing have all succeeded, so a chip that failed
    // part of the way is not counted as flashed.
    flashed.insert(step.chip.id);
    progress.report(title, 1.0);
    return true;
}

bool FlashRun::complete(uint8_t chip, bool finalize)
{
    // A chip without any Flash phase in the pipeline fails the run, while one that has a Flash
    // phase but was skipped passes quietly below. With several Flash phases for one chip, the
    // first supplies the settings and the "(1 of 4)" in the title.
    const auto* step = firstStepOf(chip);
    if (!step)
        return false;
    if (!flashed.contains(chip))
        return true;
    const auto communication = make(device, *step->phase, step->chip);
    if (!communication)
        return false;
    // Not every communication has a finalize step; such a chip passes without being opened.
    // EnterApplication does not ask this.
    if (finalize && !communication->canFinalize())
        return true;
    const std::string title =
        (finalize ? "Finalizing " : "Starting ") + std::string(step->chip.name) + " " + step->place;
    progress.report(title, 0.0);
    // The chain stops at the first failure, so `close` is called only when the middle step
    // succeeded.
    const bool done = communication->open() &&
                      (finalize ? communication->finalize() : communication->enterApplication()) &&
                      communication->close();
    if (done)
        progress.report(title, 1.0);
    return done;
}

void FlashRun::enterBootloader()
{
    if (inBootloader || !flashesAny)
        return;
    // The next phase finds out whether the device got there.
    if (!device.com->sendCommand(static_cast<uint8_t>(Command::EnterBootloader)))
        debugPrint("Failed to send the device into its bootloader");
    // The search runs even if the command could not be sent, for up to 30 s, against 60 s in a
    // Reconnect phase.
    if (!device.reconnect(bootloaderTimeout, searchInterval))
        debugPrint("Failed to find the device again in its bootloader");
}

bool FlashRun::reconnect()
{
    if (device.reconnect(phaseReconnectTimeout, searchInterval))
        return true;
    debugPrint("Failed to reconnect to comm");
    return false;
}

const FlashRun::FlashStep* FlashRun::stepOf(const BootloaderPhase& phase) const
{
    // Matches by address rather than by chip, because two Flash phases may name the same chip. The
    // pointer returned stays valid since `steps` no longer grows after `prepare`.
    const auto found =
        std::find_if(steps.begin(), steps.end(), [&](const FlashStep& step) { return step.phase == &phase; });
    return found == steps.end() ? nullptr : &*found;
}

const FlashRun::FlashStep* FlashRun::firstStepOf(uint8_t chip) const
{
    const auto found =
        std::find_if(steps.begin(), steps.end(), [&](const FlashStep& step) { return step.phase->chip == chip; });
    return found == steps.end() ? nullptr : &*found;
}

} // namespace zarorv::Bootloader
