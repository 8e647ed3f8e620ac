#pragma once

#include <typeindex>
#include <typeinfo>

namespace zarorv::test {

// The dynamic type of an object. Taken through a reference so that the dereference which yields the
// object stays outside typeid, where clang warns that its side effects are evaluated.
template <typename T>
std::type_index dynamicType(const T& object)
{
    return typeid(object);
}

} // namespace zarorv::test
