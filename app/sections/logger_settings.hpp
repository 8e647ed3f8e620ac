#pragma once

#include "app/forms/form_settings.hpp"

namespace zar::zel {

// The fields a model page hands to the logger section; null where the model has none.
struct logger_values {
    // True: the script runs at power-up even with USB attached.
    core::value* load_script_on_boot = nullptr;
    // True: logging pauses while data is extracted.
    core::value* extraction = nullptr;
    // True: every enabled network is logged.
    core::value* always_log = nullptr;
    // The model always offers the load-script row: without its field it edits a private value.
    bool always_load_script = false;
};

// The "Logger Settings" section: one box per field the model has.
class logger_settings : public form_settings {
public:
    explicit logger_settings(const logger_values& values);
};

} // namespace zar::zel
