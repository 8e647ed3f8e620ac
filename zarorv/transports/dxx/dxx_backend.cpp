/*
 * Gives the access layer its current backend, the system's or a replacement, and does the deadline
 * arithmetic for channels that wait in slices. One lock guards both the choice and the swap.
 * Callers get a shared pointer, so a backend that is swapped out lives on until its last user lets
 * go.
 */
#include "zarorv/transports/dxx/dxx_backend.hpp"

#include "zarorv/transports/dxx/system_dxx_backend.hpp"

#include <algorithm>
#include <mutex>
#include <utility>

namespace zarorv {
namespace {

std::mutex backendLock;
std::shared_ptr<DxxBackend>& replacement()
{
    static std::shared_ptr<DxxBackend> backend;
    return backend;
}

} // namespace

DxxDeadline::DxxDeadline(int timeoutMs)
    : bounded(timeoutMs >= 0), end(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs))
{}

int DxxDeadline::remainingMs() const
{
    if (!bounded)
        return -1;
    // Rounds up, so 0.4 ms left counts as 1 and a bounded deadline gives 0 only once its end is
    // reached.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

int DxxDeadline::slice(int sliceMs) const
{
    const int left = remainingMs();
    return left < 0 ? sliceMs : std::min(left, sliceMs);
}

int DxxChannel::getFeature(uint8_t*, size_t&)
{
    return dxx_invalid_argument;
}

int DxxChannel::setFeature(const uint8_t*, size_t)
{
    return dxx_invalid_argument;
}

std::shared_ptr<DxxBackend> dxxBackend()
{
    std::lock_guard guard(backendLock);
    if (replacement())
        return replacement();
    static const auto system = std::make_shared<SystemDxxBackend>();
    return system;
}

void setDxxBackend(std::shared_ptr<DxxBackend> backend)
{
    std::lock_guard guard(backendLock);
    replacement() = std::move(backend);
}

} // namespace zarorv
