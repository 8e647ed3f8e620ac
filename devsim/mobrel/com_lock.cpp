/*
 * Grants a timed lock to one named client at a time; an empty holder means free, and a release by
 * anyone but the holder changes nothing.
 */
#include "devsim/mobrel/com_lock.hpp"

namespace zar::devsim {

bool com_lock::take(const std::string& client, std::chrono::milliseconds hold, clock::time_point now)
{
    if (!holder.empty() && holder != client && now < expiry)
        return false;
    holder = client;
    expiry = now + hold;
    return true;
}

void com_lock::release(const std::string& client)
{
    if (holder == client)
        holder.clear();
}

} // namespace zar::devsim
