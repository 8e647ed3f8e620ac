/*
 * Holds the one mutex that all hand-overs share, created on first use.
 */
#include "app/devices/thread_handover.hpp"

namespace zar::zel {

std::mutex& handover_mutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace zar::zel
