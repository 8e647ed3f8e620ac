#include "app/editor/value_path.hpp"

namespace zar::zel {

core::value* find_path(core::value* root, std::initializer_list<const char*> path)
{
    core::value* node = root;
    for (const char* name : path) {
        if (node == nullptr || !node->is_object())
            return nullptr;
        node = node->find(name);
    }
    return node;
}

} // namespace zar::zel
