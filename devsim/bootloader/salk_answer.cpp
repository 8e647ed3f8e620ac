/*
 * Builds a SALK bootloader's answers and checks the frame bodies it receives, for direct and
 * tunnelled chips alike. An answer is made whole first and cut up only afterwards, so its length
 * field describes the full data. No state is kept here; the caller supplies the request index that
 * faults are matched against.
 */
#include "devsim/bootloader/salk_answer.hpp"

namespace zar::devsim {
namespace {

constexpr std::uint8_t parity_byte = 0x55;
constexpr std::size_t split_pieces = 3;

} // namespace

byte_vector salk_answer(std::uint8_t code, byte_view data)
{
    byte_vector out{salk_sync_byte, code};
    put_u16(out, static_cast<std::uint16_t>(data.size()));
    put_bytes(out, data);
    return out;
}

std::vector<delivery> salk_deliveries(const salk_faults& faults, const byte_vector& answer)
{
    if (!faults.split_answers)
        return {{std::chrono::milliseconds{0}, answer}};
    std::vector<delivery> pieces;
    // Rounding up keeps the count at three pieces or fewer: 28 bytes go out as 10, 10 and 8.
    const std::size_t step = (answer.size() + split_pieces - 1) / split_pieces;
    for (std::size_t start = 0; start < answer.size(); start += step) {
        const auto first = answer.begin() + static_cast<std::ptrdiff_t>(start);
        const auto last = answer.begin() + static_cast<std::ptrdiff_t>(std::min(answer.size(), start + step));
        pieces.push_back({std::chrono::milliseconds{0}, byte_vector(first, last)});
    }
    return pieces;
}

salk_fault_hit salk_fault_on(const salk_faults& faults, std::uint8_t command, std::size_t index)
{
    // Stall is tested first, so it wins when both faults name the command; an unset fault matches
    // nothing.
    if (faults.stall == command && index >= faults.stall_from)
        return salk_fault_hit::stall;
    if (faults.refuse == command && index >= faults.refuse_from)
        return salk_fault_hit::refuse;
    return salk_fault_hit::none;
}

std::optional<byte_view> salk_frame_data(byte_view body, std::size_t size, bool even_lengths)
{
    // Of the two lengths accepted below, only one passes this test: 11 data bytes make 12 with the
    // command, so a device with odd lengths needs 0x55 as the 13th.
    if (body.empty() || (body.size() % 2 == 0) != even_lengths)
        return std::nullopt;
    const std::size_t plain = 1 + size;
    const bool parity = body.size() == plain + 1 && body.back() == parity_byte;
    if (body.size() != plain && !parity)
        return std::nullopt;
    return body.subspan(1, size);
}

} // namespace zar::devsim
