/*
 * Walks a fixed table of three rows and adds a check box, bound straight to its field, for each
 * row that applies.
 */
#include "app/sections/logger_settings.hpp"

#include "app/editor/check_box_setting.hpp"

namespace zar::zel {

logger_settings::logger_settings(const logger_values& values) : form_settings("Logger Settings", nullptr, false)
{
    struct box {
        const char* text;
        core::value* field;
        bool always;
    };
    const box boxes[] = {
        {"Always Log Enabled Networks", values.always_log, false},
        {"Load script on boot even if USB is connected", values.load_script_on_boot, values.always_load_script},
        {"Disable logging during extraction", values.extraction, false},
    };
    for (const auto& [text, field, always] : boxes) {
        // A null field drops its row, except that always_load_script keeps the load-script row and
        // passes the null on.
        if (field != nullptr || always)
            add<check_box_setting>(text, field);
    }
}

} // namespace zar::zel
