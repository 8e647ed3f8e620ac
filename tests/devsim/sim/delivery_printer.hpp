#pragma once

#include "devsim/sim/delivery.hpp"

#include <ostream>

namespace zar::devsim {

// Failure texts show a piece's pause and its bytes in hex.
inline void PrintTo(const delivery& piece, std::ostream* out)
{
    *out << "after " << piece.pause.count() << " ms:" << std::hex;
    for (auto b : piece.bytes)
        *out << ' ' << int(b);
}

} // namespace zar::devsim
