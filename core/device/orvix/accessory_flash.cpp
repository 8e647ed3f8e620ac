/*
 * Carries out one flashing run over extended data. The run reads a capability word from the
 * accessory, sends the begin request with the image size, and lets the bits of the word choose
 * which of erase, write, version check and read-back follow, in that order. A step that fails
 * reports it through the log and the status callback, and the steps after it are not run. Once
 * begin has succeeded, the end request is sent whatever the steps returned. Pauses and elapsed
 * time go through the timing object, so the run can be driven without real waiting.
 */
#include "core/device/orvix/accessory_flash.hpp"

#include "core/device/orvix/extended_data.hpp"
#include "zarorv/device/device_type.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <algorithm>

namespace zar::core {
namespace {

using namespace std::chrono_literals;
using kind = zarorv::Device::OpenStatusType;

// The extended data functions choose by these numbers whether a reply has a status byte before its
// data or must acknowledge a write, so a new kind may need an entry there too.
constexpr std::uint32_t begin_kind = 7;
constexpr std::uint32_t erase_kind = 9;
constexpr std::uint32_t read_back_kind = 10;
constexpr std::uint32_t write_kind = 11;
constexpr std::uint32_t end_kind = 12;
constexpr std::uint32_t flash_version_kind = 15;
constexpr std::uint32_t capabilities_kind = 16;

// Bits of the capability word. A word of 3 erases and writes only; 6 writes and then reads back
// without an erase.
constexpr std::uint32_t erase_first = 1U << 0;
constexpr std::uint32_t write_image = 1U << 1;
constexpr std::uint32_t read_back = 1U << 2;
constexpr std::uint32_t check_version = 1U << 3;

// Bounds of one erase request in bytes; the lower one holds even when less of the image is left.
constexpr std::uint32_t smallest_erase = 4096;
constexpr std::uint32_t largest_erase = 65536;
constexpr auto erase_pause = 100ms;
constexpr auto slow_write_pause = 3000ms;
constexpr auto slow_write_limit = std::chrono::seconds{180};
constexpr auto poll_pause = 100ms;

// The Tesk-Norrel family answers 512 bytes of its own after the first 64 KiB of a read-back.
constexpr std::size_t norrel_gap_start = 65536;
constexpr std::size_t norrel_gap_end = 66048;

const std::string writing = "Writing accessory firmware";
const std::string writing_slowly = "Writing accessory firmware. This may take several minutes";

} // namespace

// The device, timing, image and status callback are held by reference and must outlive this
// object. The image must not change during a run, since its size is taken once here.
accessory_flash::accessory_flash(zarorv::Device& device, event_manager* events, const accessory_timing& timing,
                                 std::uint8_t accessory, const std::vector<std::uint8_t>& image,
                                 const status_callback& status, bool slow_write)
    : device_(device), events_(events), timing_(timing), accessory_(accessory), image_(image), status_(status),
      slow_write_(slow_write), size_(static_cast<std::uint32_t>(image.size()))
{}

bool accessory_flash::run()
{
    std::uint8_t word[4] = {};
    stage("Reading accessory capabilities");
    // A failure here or at begin returns without an end request, because nothing has been begun
    // yet.
    if (!read(capabilities_kind, word, sizeof word))
        return fail("Failed to read accessory capabilities");
    stage_done("Reading accessory capabilities");
    stage("Initializing accessory flash");
    if (!write_words(begin_kind, {size_}))
        return fail("Failed to init accessory flashing");
    stage_done("Initializing accessory flash");
    // Held in a variable so that the end request still goes out after a failed step.
    const bool flashed = stages(zarorv::wire::loadU32(word));
    end();
    return flashed;
}

bool accessory_flash::stages(std::uint32_t capabilities)
{
    // Each pair reads as "not asked for, or done", so a step whose bit is clear counts as success.
    // The && chain stops at the first failure and also fixes the order: erasing must come before
    // writing, and the read-back after it.
    return (!(capabilities & erase_first) || erase()) && (!(capabilities & write_image) || write()) &&
           (!(capabilities & check_version) || verify_version()) && (!(capabilities & read_back) || compare());
}

bool accessory_flash::erase()
{
    timing_.sleep(erase_pause);
    std::uint32_t remaining = size_;
    // An image of 70000 bytes takes two requests: 65536 bytes at address 0, then 4464 at 65536. An
    // empty image sends none, which also keeps the progress division away from zero.
    for (std::uint32_t address = 0; remaining > 0;) {
        const std::uint32_t block = std::clamp(remaining, smallest_erase, largest_erase);
        if (!write_words(erase_kind, {block, address}))
            return fail("Failed to erase accessory firmware");
        // The block can be larger than what is left: with 464 bytes remaining it is 4096. Taking
        // the smaller of the two keeps the unsigned count from wrapping round and the loop from
        // running on.
        remaining -= std::min(remaining, block);
        stage_done("Erasing accessory firmware", static_cast<double>(size_ - remaining) / size_);
        address += block;
    }
    stage_done("Erasing accessory firmware");
    return true;
}

bool accessory_flash::write()
{
    // The start and the completion must carry the same text, so it is chosen once.
    const std::string& text = slow_write_ ? writing_slowly : writing;
    stage(text);
    if (!write_extended_data(device_, write_kind, accessory_, image_.data(), size_))
        return fail("Failed to write accessory firmware");
    // In slow mode the transfer alone does not mean the image is stored, so success also depends
    // on the accessory answering again.
    if (slow_write_ && !wait_for_slow_write())
        return fail("Failed to write accessory firmware");
    stage_done(text);
    return true;
}

// The accessory answers nothing while it writes; it is done once it answers again.
bool accessory_flash::wait_for_slow_write()
{
    timing_.sleep(slow_write_pause);
    // The limit counts from after the first pause. It is checked only after a failed read, so
    // there is at least one attempt, and the last one can run past the limit.
    const auto start = timing_.now();
    std::uint8_t word[4];
    while (!read(capabilities_kind, word, sizeof word)) {
        if (timing_.now() - start >= slow_write_limit)
            return false;
        // A link that fails at once would otherwise spin, and flood the log with its events.
        timing_.sleep(poll_pause);
    }
    return true;
}

bool accessory_flash::verify_version()
{
    std::uint8_t word[4];
    stage("Verifying accessory version");
    if (!read(flash_version_kind, word, sizeof word))
        return fail("Failed to verify accessory version");
    stage_done("Verifying accessory version");
    return true;
}

bool accessory_flash::compare()
{
    stage("Validating accessory firmware");
    // Sized in advance because the read fills the buffer in place, chunk by chunk.
    std::vector<std::uint8_t> read_back_image(size_, 0);
    if (!read(read_back_kind, read_back_image.data(), size_))
        return fail("Failed to read accessory firmware");
    if (!matches(read_back_image))
        return fail("Accessory firmware did not match");
    stage_done("Validating accessory firmware");
    return true;
}

// Needs a read-back as long as the image, which compare() provides; the partial comparisons below
// do not check the length themselves.
bool accessory_flash::matches(const std::vector<std::uint8_t>& read_back_image) const
{
    const auto type = device_.data.type;
    if (type != zarorv::DeviceType::TeskNorrel && type != zarorv::DeviceType::TeskNorrelXL)
        return read_back_image == image_;
    // Both windows stay inside the image, whatever its length.
    const std::size_t head = std::min<std::size_t>(size_, norrel_gap_start);
    // For a 70000-byte image this compares bytes 0 to 65535 and the return below compares 66048 to
    // 69999; the 512 bytes between are ignored. An image of 65536 bytes or less is compared whole
    // here.
    if (!std::equal(image_.begin(), image_.begin() + static_cast<std::ptrdiff_t>(head), read_back_image.begin()))
        return false;
    // The size test comes first because the iterators would lie past the end of a shorter image.
    return size_ <= norrel_gap_end ||
           std::equal(image_.begin() + norrel_gap_end, image_.end(), read_back_image.begin() + norrel_gap_end);
}

void accessory_flash::end()
{
    stage("De-initializing accessory flash");
    if (!write_words(end_kind, {size_}))
        fail("Failed to de-initialize accessory flash");
    stage_done("De-initializing accessory flash");
}

bool accessory_flash::read(std::uint32_t kind, std::uint8_t* out, std::uint32_t length)
{
    return read_extended_data(device_, kind, accessory_, out, length);
}

// Packs the words one after another in the order given, so that order is part of the request: an
// erase is the block size, then the address.
bool accessory_flash::write_words(std::uint32_t kind, std::vector<std::uint32_t> words)
{
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t word : words)
        zarorv::wire::appendU32(bytes, word);
    return write_extended_data(device_, kind, accessory_, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

void accessory_flash::stage(const std::string& text)
{
    // No progress value marks a stage that has started but has no measure yet.
    status_(kind::Progress, text, std::nullopt);
}

void accessory_flash::stage_done(const std::string& text, double progress)
{
    status_(kind::Progress, text, progress);
}

// Returns false in every case so that a step can report and leave in one statement. The status
// goes out as Finished, unlike the Progress of the other stages, and the log is optional.
bool accessory_flash::fail(const std::string& text)
{
    if (events_ != nullptr)
        events_->log(text, event_level::info);
    status_(kind::Finished, text, std::nullopt);
    return false;
}

} // namespace zar::core
