#pragma once

#include "app/sections/misc_io_values.hpp"

namespace zar::zel {

class group_settings;

// Sections the TOVEN pages share.

// The page's MISC IO fields, null where the layout has none.
misc_io_values misc_io_fields(group_settings& page);

} // namespace zar::zel
