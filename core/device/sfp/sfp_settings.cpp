/*
 * Keeps a byte copy of a module's settings and moves it between the controller, over the bus, and
 * a decoded value tree. Reads fill the block and then decode it; writes encode a tree into the
 * block and then send it, so the block is the staging area for both directions. Fetching and
 * storing hand back a tree without changing the cache, which is updated separately by adopting
 * that tree. Bus work runs under the module's hold, and the serializer's own lock is taken inside
 * it where both are needed.
 */
#include "core/device/sfp/sfp_settings.hpp"

#include "core/device/orvix/serializer_lock.hpp"
#include "core/settings/layouts/sfp_profile_settings.hpp"

#include <array>
#include <exception>
#include <mutex>
#include <span>

namespace zar::core {
namespace {

constexpr std::size_t sfp_head_size = 6;
constexpr std::size_t sfp_serdes_at = 5;
constexpr std::uint64_t sfp_serdes_rate_byte = 99;
constexpr std::uint8_t sfp_read_head = 0x02;
constexpr std::uint8_t sfp_read_profile = 0x1C;
constexpr std::uint8_t sfp_factory_reset = 0x1E;

// Bits 2-3 of identification byte 99 as the layout's SerDes rate.
std::uint8_t serdes_rate(std::uint8_t byte99)
{
    // A byte of 0x08 has 2 in these bits and gives 4; zero bits give 0, which running_serdes()
    // reports as no rate.
    constexpr std::array<std::uint8_t, 4> rates{0, 2, 4, 5};
    return rates[(byte99 >> 2) & 3];
}

} // namespace

sfp_settings::sfp_settings(sfp_module* module) : module(module)
{
    const auto kind = module->record() != nullptr ? module->record()->settings_kind : ~0u;
    if (kind == sfp_phy_settings_kind) {
        serializer = make_settings_serializer<sfp_t1_profile_settings>(module->events());
    } else if (kind == sfp_t1s_settings_kind) {
        serializer = make_settings_serializer<sfp_t1s_profile_settings>(module->events());
    }
    // Reads fill the block in place and do not resize it, so it needs its full size before the
    // first refresh.
    if (serializer)
        block.resize(serializer->size());
    // The result is dropped: a module that cannot be read still gets its settings object, with
    // available() false.
    refresh();
}

void sfp_settings::log(const std::string& message) const
{
    if (module->events() != nullptr)
        module->events()->log(message, event_level::error);
}

// The block holds what the module stores; the rate a module left to choose ("Auto") runs at is
// kept beside it, for the page to show.
bool sfp_settings::read_head()
{
    const std::array<std::uint8_t, 1> head{sfp_read_head};
    if (!module->write_read(sfp_module::controller_address, head, std::span(block).first(sfp_head_size)))
        return false;
    std::uint8_t running = 0;
    // record() needs no null check here: read_block() comes this far only with a serializer, and
    // the constructor makes one only when it found a record.
    const bool chooses = module->record()->multi_gigabit && block[sfp_serdes_at] == 0;
    if (chooses && !module->read_msa_byte(sfp_serdes_rate_byte, running))
        return false;
    // Replaced on each good head read, so a module that now stores a rate of its own clears the
    // earlier running rate.
    running_serdes_ = chooses ? serdes_rate(running) : 0;
    return true;
}

bool sfp_settings::read_block()
{
    if (!serializer || !read_head())
        return false;
    // Six bytes mean a layout with the head alone; a 22-byte block still needs its last 16 from
    // the profile command.
    if (block.size() == sfp_head_size)
        return true;
    const std::array<std::uint8_t, 1> head{sfp_read_profile};
    return module->write_read(sfp_module::controller_address, head, std::span(block).subspan(sfp_head_size));
}

bool sfp_settings::write_block()
{
    if (!serializer)
        return false;
    const std::array<std::uint8_t, 1> head{sfp_read_head};
    if (!module->write(sfp_module::controller_address, head, std::span(block).first(sfp_head_size)))
        return false;
    if (block.size() == sfp_head_size)
        return true;
    const std::array<std::uint8_t, 1> profile{sfp_read_profile};
    return module->write(sfp_module::controller_address, profile, std::span(block).subspan(sfp_head_size));
}

std::optional<value> sfp_settings::decode()
{
    try {
        const std::lock_guard hold(serializer_lock());
        return serializer->get(block.data(), size());
    } catch (const std::exception& e) {
        log(std::string("Reading the settings failed: ") + e.what());
        return std::nullopt;
    }
}

bool sfp_settings::encode(const value& tree)
{
    try {
        const std::lock_guard hold(serializer_lock());
        return serializer->set(tree, block.data(), size());
    } catch (const std::exception& e) {
        log(std::string("Writing the settings failed: ") + e.what());
        return false;
    }
}

std::optional<value> sfp_settings::fetch()
{
    // The hold spans both transfers and the decode. store() and store_defaults() already hold the
    // module when they call this, so holds must nest.
    const auto held = module->hold();
    if (!read_block())
        return std::nullopt;
    auto decoded = decode();
    if (decoded)
        was_read = true;
    return decoded;
}

bool sfp_settings::refresh()
{
    return adopt_result(fetch());
}

std::optional<value> sfp_settings::store(bool)
{
    // Written and read back as one operation of the slot.
    const auto held = module->hold();
    // Without a cached tree the block goes out as it stands. A failed encode sends nothing.
    if (serializer && cache.has_value() && !encode(cache))
        return std::nullopt;
    // Reading back makes the returned tree show what the module kept, not what was sent.
    return write_block() ? fetch() : std::nullopt;
}

bool sfp_settings::apply(bool temporary)
{
    return adopt_result(store(temporary));
}

std::optional<value> sfp_settings::store_defaults(bool)
{
    const std::array<std::uint8_t, 1> head{sfp_factory_reset};
    const auto held = module->hold();
    if (!module->write(sfp_module::controller_address, head))
        return std::nullopt;
    return fetch();
}

bool sfp_settings::apply_defaults(bool temporary)
{
    return adopt_result(store_defaults(temporary));
}

bool sfp_settings::set(const value& settings, bool)
{
    const auto held = module->hold();
    return serializer && settings.has_value() && encode(settings) && write_block();
}

void sfp_settings::adopt(value& decoded)
{
    // An import merges into the same tree on the GUI thread.
    adopt_decoded(cache, decoded);
}

value sfp_settings::read()
{
    // An empty value means there is no layout for the module, while value(false) means the read or
    // the decode failed.
    if (!serializer)
        return {};
    const auto held = module->hold();
    if (!read_block())
        return value(false);
    auto decoded = decode();
    return decoded ? std::move(*decoded) : value(false);
}

value* sfp_settings::get()
{
    // Decodes the bytes already in memory, with no bus transfer. The caller gets a pointer to the
    // cache itself, so changes made through it are what the next store() encodes.
    if (serializer && !cache.has_value()) {
        if (auto decoded = decode())
            cache = std::move(*decoded);
    }
    return cache.has_value() ? &cache : nullptr;
}

bool sfp_settings::available()
{
    // Nothing clears was_read, so a later failed read alone does not make the settings
    // unavailable.
    return was_read && module->is_open();
}

std::optional<sfp_serdes_link_speed> sfp_settings::running_serdes() const
{
    // One load into a local keeps the test and the cast on the same value while another thread may
    // be reading the module.
    const std::uint8_t running = running_serdes_;
    if (running == 0)
        return std::nullopt;
    return static_cast<sfp_serdes_link_speed>(running);
}

} // namespace zar::core
