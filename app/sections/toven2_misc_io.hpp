#pragma once

#include "app/sections/misc_io_settings.hpp"

namespace zar::zel {

// The "MISC IO" section of the TOVEN 2.
class toven2_misc_io : public misc_io_settings {
public:
    explicit toven2_misc_io(const misc_io_values& values);

    generic_setting* gps = nullptr;

protected:
    void made() override;
};

} // namespace zar::zel
