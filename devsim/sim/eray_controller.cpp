/*
 * Models the controller as a map of registers with a few addresses that act. A write is logged,
 * then either stored or routed: SUCC1 runs a state command, LCK advances the unlock sequence and
 * IBCR copies the header registers into a buffer's header section. Reads of CCSV and ENDN come
 * from the state and the setup instead of the map. The state and the unlock progress together
 * decide which commands are taken.
 */
#include "devsim/sim/eray_controller.hpp"

#include <utility>

namespace zar::devsim {
namespace {

constexpr std::uint16_t lck = 0x001C;
constexpr std::uint16_t succ1 = 0x0080;
constexpr std::uint16_t ccsv = 0x0100;
constexpr std::uint16_t mhds = 0x0310;
constexpr std::uint16_t endn = 0x03F4;
constexpr std::uint16_t wrhs1 = 0x0500;
constexpr std::uint16_t wrhs2 = 0x0504;
constexpr std::uint16_t wrhs3 = 0x0508;
constexpr std::uint16_t ibcr = 0x0514;

constexpr std::uint32_t command_field = 0x0F;
constexpr std::uint8_t unlock_first = 0xCE;
constexpr std::uint8_t unlock_second = 0x31;

enum command : std::uint8_t {
    config = 1,
    ready = 2,
    wakeup = 3,
    run = 4,
    halt = 6,
    freeze = 7,
    allow_coldstart = 9,
    clear_rams = 12,
};

} // namespace

eray_controller::eray_controller(const eray_setup& setup) : setup(setup), poc_state(setup.state) {}

std::uint32_t eray_controller::read(std::uint16_t address) const
{
    switch (address) {
    case ccsv:
        return poc_state;
    case endn:
        return setup.endn;
    case mhds: // the RAMs are cleared at once
    case ibcr: // and the input buffer never busy
        return 0;
    default: {
        const auto found = registers.find(address);
        // A register that was never written reads 0.
        return found == registers.end() ? 0 : found->second;
    }
    }
}

void eray_controller::write(std::uint16_t address, std::uint32_t value)
{
    write_log.push_back({address, value});
    switch (address) {
    case succ1:
        // The command bits are stored as 0 so that command() can OR in the outcome.
        registers[succ1] = value & ~command_field;
        command(static_cast<std::uint8_t>(value & command_field));
        return;
    case lck:
        lock_step(value);
        return;
    case ibcr:
        transfer_header(value);
        return;
    default:
        registers[address] = value;
    }
}

void eray_controller::write_buffer(std::uint8_t index, byte_vector data)
{
    data_sections[index] = std::move(data);
}

void eray_controller::command(std::uint8_t value)
{
    if (value == 0)
        return;
    command_log.push_back(value);
    // The refused set is asked first, so a command refused by the setup never reaches accept() and
    // cannot move the state.
    const bool accepted = !setup.refused.contains(value) && accept(value);
    // The field reads back the command, or 0 when it was refused.
    registers[succ1] |= accepted ? value : 0;
    // Any other command breaks the unlock sequence; accept() handles READY itself. A zero command
    // field has already returned above and leaves the progress alone.
    if (value != ready)
        unlock_progress = 0;
}

bool eray_controller::accept(std::uint8_t value)
{
    // Kept so that the end of the function can tell whether the command moved the state.
    const std::uint8_t before = poc_state;
    switch (value) {
    case config:
        // Leaving HALT for CONFIG takes two CONFIG commands, the first reaching only
        // DEFAULT_CONFIG.
        if (before == poc_halt)
            poc_state = poc_default_config;
        else if (before == poc_default_config || before == poc_ready || before == poc_config)
            poc_state = poc_config;
        break;
    case ready:
        if (before == poc_config && unlock_progress == 2)
            poc_state = poc_ready;
        // An attempt uses up the unlock even when it fails, so the next READY needs the whole
        // sequence again.
        unlock_progress = 0;
        break;
    case wakeup:
        // WAKEUP, like the coldstart and clear commands below, moves no state, so it answers
        // directly instead of by comparison.
        return before == poc_ready;
    case run:
        if (before == poc_ready)
            poc_state = poc_normal_active;
        break;
    case halt:
        if (before == poc_normal_active)
            poc_state = poc_halt;
        break;
    case freeze:
        poc_state = poc_halt;
        return true;
    case allow_coldstart:
        return before != poc_default_config && before != poc_config;
    case clear_rams:
        return before == poc_default_config || before == poc_config;
    default:
        return false;
    }
    // CONFIG while already in CONFIG is taken although nothing moves.
    return poc_state != before || (value == config && before == poc_config);
}

void eray_controller::lock_step(std::uint32_t value)
{
    // The first key restarts the sequence from any step, so CE, CE, 31 still unlocks, while CE, 0,
    // 31 does not.
    if (value == unlock_first)
        unlock_progress = 1;
    else if (value == unlock_second && unlock_progress == 1)
        unlock_progress = 2;
    else
        unlock_progress = 0;
}

void eray_controller::transfer_header(std::uint32_t index)
{
    // The low seven bits name the buffer, so 0x85 selects buffer 5. The three registers are read
    // as they stand now, so the host must write them before IBCR.
    header_sections[static_cast<std::uint8_t>(index & 0x7F)] = {read(wrhs1), read(wrhs2), read(wrhs3)};
}

} // namespace zar::devsim
