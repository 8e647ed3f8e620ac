#pragma once

#include "app/sections/misc_io_settings.hpp"

namespace zar::zel {

// The "MISC IO" section of the TOVEN 3 family: the TOVEN 2's page with an orientation trigger, the
// pins named MISC 1 to 4 and no analog box for bit 5.
class toven3_misc_io : public misc_io_settings {
public:
    explicit toven3_misc_io(const misc_io_values& values);

    generic_setting* gps = nullptr;
    generic_setting* orientation = nullptr;

protected:
    void made() override;
};

} // namespace zar::zel
