#pragma once

#include "app/forms/form_settings.hpp"

#include <string>

namespace zar::zel {

// A form that is always drawn inside its parent's card.
class form_container_settings : public form_settings {
public:
    form_container_settings(const std::string& id, core::value* value) : form_settings(id, value, true) {}
};

} // namespace zar::zel
