/*
 * Runs a firmware flash as a fixed sequence: prepare the controller, initialise, erase, send the
 * image, switch to the application and check the version. Concrete updaters supply the single
 * transfers, and this code adds the waiting, the progress reports and the failure logs. After most
 * steps it polls a status byte, whose bits tell when the device is done or has failed. The module
 * is held throughout, and the first failing step ends the flash without undoing earlier ones. All
 * waits go through the clock object, so the sequence can run without real delays.
 */
#include "core/device/sfp/sfp_updater.hpp"

#include <algorithm>
#include <array>
#include <thread>

namespace zar::core {
namespace {

using std::chrono::milliseconds;

constexpr std::size_t sfp_chunk_size = 128;
// A full block is 16 chunks of 128 bytes. The chunk size must divide the block size, or the modulo
// test in send() would miss block ends.
constexpr std::size_t sfp_block_size = 2048;
constexpr milliseconds sfp_settle{2000};
constexpr milliseconds sfp_bootloader_timeout{1000};
constexpr milliseconds sfp_init_delay{10};
constexpr milliseconds sfp_init_timeout{2000};
constexpr milliseconds sfp_erase_timeout{6000};
constexpr milliseconds sfp_commit_timeout{1000};
constexpr milliseconds sfp_poll_step{1};

constexpr auto progress_kind = zarorv::Device::OpenStatusType::Progress;

// Reports a phase's text, runs it, and reports it done when it worked.
template <typename Step>
bool phase(const status_callback& status, const std::string& text, Step step)
{
    // The callback may be empty, so it is tested before each call. A failed step gets no closing
    // report; its cause goes to the log.
    if (status)
        status(progress_kind, text, std::nullopt);
    if (!step())
        return false;
    if (status)
        status(progress_kind, text, 1.0);
    return true;
}

bool odd_version(const fw_version& version)
{
    // Only all three fields together count: 0.0.1 or 255.0.0 passes as a real version.
    const bool zeros = version.major == 0 && version.minor == 0 && version.patch == 0;
    const bool ones = version.major == 0xFF && version.minor == 0xFF && version.patch == 0xFF;
    return zeros || ones;
}

} // namespace

sfp_flash_clock sfp_flash_clock::real()
{
    return {[](milliseconds wait) { std::this_thread::sleep_for(wait); },
            [] { return std::chrono::steady_clock::now(); }};
}

sfp_updater::sfp_updater(sfp_module* module, sfp_flash_clock clock) : module(module), clock(std::move(clock)) {}

void sfp_updater::log(const std::string& message, event_level level) const
{
    if (module->events() != nullptr)
        module->events()->log(message, level);
}

bool sfp_updater::command(std::uint8_t address, std::uint8_t code, std::span<const std::uint8_t> data)
{
    const std::array<std::uint8_t, 1> head{code};
    return module->write(address, head, data);
}

bool sfp_updater::query(std::uint8_t address, std::uint8_t code, std::span<std::uint8_t> in)
{
    const std::array<std::uint8_t, 1> head{code};
    return module->write_read(address, head, in);
}

bool sfp_updater::bootloader_status(std::uint8_t& status)
{
    std::array<std::uint8_t, 1> in{};
    if (!query(sfp_module::bootloader_address, 0x00, in))
        return false;
    status = in[0];
    return true;
}

bool sfp_updater::poll(milliseconds initial, milliseconds timeout, const status_reader& reader, std::uint8_t set,
                       std::uint8_t clear)
{
    // The timeout starts after this first wait, so an erase may take 2000 ms plus 6000 ms before
    // it is given up.
    clock.sleep(initial);
    const auto start = clock.now();
    for (;;) {
        if (timeout.count() != 0 && clock.now() - start >= timeout) {
            log("Timeout while polling status", event_level::warning);
            return false;
        }
        std::uint8_t status = 0;
        if (!reader(status)) {
            log("Failed to read status");
            return false;
        }
        // Checked before the wanted bits, so a status of 0x42 fails even when only 0x40 is waited
        // for.
        if ((status & status_error) != 0) {
            log("Error status received");
            return false;
        }
        // In a single check `set` and `clear` are ignored: a readable status without the error bit
        // is enough.
        if (timeout.count() == 0)
            return true;
        // The pause also comes after the read that succeeds, so each timed poll ends with at least
        // one step of waiting.
        clock.sleep(sfp_poll_step);
        if ((status & set) == set && (status & clear) == 0)
            return true;
    }
}

bool sfp_updater::flash(const std::vector<std::uint8_t>& image, const status_callback& status,
                        const fw_version* expected)
{
    const status_reader own = [this](std::uint8_t& s) { return read_status(s); };
    // The whole flash is one operation of the module's slot.
    const auto held = module->hold();
    if (!start(status))
        return false;
    // The clear mask is 0 here, so the other bits do not matter once 0x40 is set.
    if (!init() || !poll(sfp_init_delay, sfp_init_timeout, own, status_initialised, 0)) {
        log("Failed to initialize flash");
        return false;
    }
    const bool erased = phase(status, "Erasing firmware...", [&] {
        // A status of 0x44 means still erasing and keeps the poll waiting; 0x40 ends it.
        return erase(image.size()) && poll(sfp_settle, sfp_erase_timeout, own, status_initialised, status_erasing);
    });
    if (!erased) {
        log("Failed to erase firmware");
        return false;
    }
    if (!send(image, status))
        return false;
    const bool switched = phase(status, "Switching to application...", [&] {
        if (!to_application()) {
            log("Failed to switch to application");
            return false;
        }
        // The new application gets time to start before it is asked for its mode. A controller
        // that still answers as bootloader counts as a failed flash.
        clock.sleep(sfp_settle);
        bool in_bootloader = true;
        if (!module->is_in_bootloader(in_bootloader) || in_bootloader) {
            log("Failed to update firmware", event_level::info);
            return false;
        }
        return true;
    });
    return switched && verify(status, expected);
}

// Brings the controller into its bootloader for its own flash; a PHY needs it running.
bool sfp_updater::start(const status_callback& status)
{
    bool in_bootloader = false;
    if (!module->is_in_bootloader(in_bootloader)) {
        log("Failed to determine if device in bootloader");
        return false;
    }
    if (!uses_bootloader()) {
        // A PHY is reached through the running application, so a controller sitting in its
        // bootloader ends the flash here.
        if (in_bootloader)
            log("Device cannot flash in bootloader mode");
        return !in_bootloader;
    }
    const status_reader reader = [this](std::uint8_t& s) { return bootloader_status(s); };
    // A flash that fails midway returns without switching back to the application, so the next
    // attempt can find the bootloader already running. It is then reset at its own address instead
    // of being entered from the application.
    const bool reset = in_bootloader;
    return phase(status, reset ? "Resetting bootloader..." : "Entering bootloader mode...", [&] {
        const bool sent =
            reset ? command(sfp_module::bootloader_address, 0x15) : command(sfp_module::controller_address, 0x01);
        if (sent && poll(sfp_settle, sfp_bootloader_timeout, reader, status_ready, 0))
            return true;
        log(reset ? "Failed to reset bootloader" : "Failed to switch to bootloader mode");
        return false;
    });
}

bool sfp_updater::send(const std::vector<std::uint8_t>& image, const status_callback& status)
{
    const status_reader own = [this](std::uint8_t& s) { return read_status(s); };
    if (status)
        status(progress_kind, "Flashing firmware...", std::nullopt);
    // An empty image would skip the loop and count as sent, so callers must refuse one before the
    // erase.
    for (std::size_t sent = 0; sent < image.size();) {
        if (status)
            status(progress_kind, "Flashing firmware...",
                   static_cast<double>(sent) / static_cast<double>(image.size()));
        // An image of 5000 bytes goes out as 39 chunks of 128 and a last one of 8.
        const std::size_t length = std::min(sfp_chunk_size, image.size() - sent);
        if (!write_chunk(std::span(image).subspan(sent, length)) ||
            !poll(milliseconds(0), milliseconds(0), own, 0, 0)) {
            log("Failed to send firmware");
            return false;
        }
        sent += length;
        // Blocks are committed when full, and the last one at the image's end even if short: 5000
        // bytes commit at 2048, 4096 and 5000. An image of exactly 4096 bytes commits twice, as
        // both tests meet in one condition.
        const bool block_end = sent % sfp_block_size == 0 || sent == image.size();
        if (block_end &&
            (!finish_block() || !poll(milliseconds(0), sfp_commit_timeout, own, status_ready, status_committing))) {
            log("Failed to flash sent firmware");
            return false;
        }
    }
    return true;
}

bool sfp_updater::verify(const status_callback& status, const fw_version* expected)
{
    return phase(status, "Verifying flashed firmware version...", [&] {
        fw_version running{};
        if (!get_version(running)) {
            log("Failed to get firmware version from device");
            return false;
        }
        // With an expected version the match must be exact, and an all-zero version is then
        // accepted if it is the expected one.
        if (expected != nullptr ? !(running == *expected) : odd_version(running)) {
            log("Failed to verify flashed version");
            return false;
        }
        return true;
    });
}

} // namespace zar::core
