#pragma once

#include "devsim/bootloader/bootloader_memory.hpp"
#include "devsim/bootloader/salk_stream.hpp"
#include "devsim/sim/delivery.hpp"

#include <cstdint>
#include <vector>

// The SALK bootloader of a device: it takes the frames a host writes to the chips of
// `bootloader_memory::salk_chips` and answers each with AA, 0x77 (accepted) or 0x7F (refused), a
// 16-bit length and the data. A chip reached directly takes the information (0x12), unlock (0x13),
// sector (0x14), end (0x16), start (0x20), application (0x21) and version (0x27) commands; a
// tunnelled chip takes its image in tunnel requests (0xCD).
namespace zar::devsim {

struct salk_outcome {
    std::vector<delivery> pieces;
    // The chip was told to start its application: the device restarts once the answer is out.
    bool start_application = false;
};

// The answer to `frame` on a device whose serial number is `serial`; no pieces when the bootloader
// stays silent. `even_lengths` is the device's length parity (the TOVEN 2's).
salk_outcome answer_salk_frame(bootloader_memory& memory, std::uint32_t serial, bool even_lengths,
                               const salk_frame& frame);

} // namespace zar::devsim
