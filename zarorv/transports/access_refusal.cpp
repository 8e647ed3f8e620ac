/*
 * Keeps a per-thread chain of collecting scopes, linked through their outer pointers, and files
 * each refusal with the innermost. Scopes must end in reverse order on the thread that created
 * them, because the destructor restores the saved pointer without checking.
 */
#include "zarorv/transports/access_refusal.hpp"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace zarorv {
namespace {

thread_local AccessRefusalScope* innermostRefusalScope = nullptr;

} // namespace

AccessRefusalScope::AccessRefusalScope() : outer(std::exchange(innermostRefusalScope, this)) {}

AccessRefusalScope::~AccessRefusalScope()
{
    innermostRefusalScope = outer;
}

void noteAccessRefused(AccessRefusal refusal)
{
    AccessRefusalScope* scope = innermostRefusalScope;
    // A linear search keeps the refusals in the order met.
    if (scope == nullptr || std::find(scope->noted.begin(), scope->noted.end(), refusal) != scope->noted.end())
        return;
    scope->noted.push_back(std::move(refusal));
}

void noteNodeRefusal(const std::string& path, int accessError)
{
    // A missing or busy node is no matter of permissions.
    if (accessError == EACCES || accessError == EPERM)
        noteAccessRefused({AccessRefusal::Kind::DeviceNode, path});
}

} // namespace zarorv
