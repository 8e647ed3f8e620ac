/*
 * Walks nested objects by member name and reads nodes as flags, with null standing for anything
 * missing.
 */
#include "app/editor/value_path.hpp"

#include "core/value/value_conversions.hpp"

namespace zar::zel {

core::value* find_path(core::value* root, std::initializer_list<const char*> path)
{
    core::value* node = root;
    for (const char* name : path) {
        if (node == nullptr || !node->is_object())
            return nullptr;
        node = node->find(name);
    }
    // The last node may be of any type, and an empty path gives `root` itself.
    return node;
}

bool flag_of(const core::value* node)
{
    if (node == nullptr)
        return false;
    try {
        return core::to_bool(*node);
    } catch (const core::value_conversion_exception&) {
        return false;
    }
}

} // namespace zar::zel
