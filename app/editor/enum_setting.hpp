#pragma once

#include "app/editor/list_setting.hpp"
#include "core/options/option_table.hpp"

#include <string>

namespace zar::zel {

// An option list over the labels of an enumeration's option table, in its display order.
template <core::option_enum E>
class enum_setting : public list_setting {
public:
    enum_setting(const std::string& id, core::value* value) : list_setting(id, core::options_of<E>().labels(), value) {}
};

} // namespace zar::zel
