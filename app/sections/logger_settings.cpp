#include "app/sections/logger_settings.hpp"

#include "app/editor/check_box_setting.hpp"

#include <utility>

namespace zar::zel {

logger_settings::logger_settings(const logger_values& values) : form_settings("Logger Settings", nullptr, false)
{
    const std::pair<const char*, core::value*> boxes[] = {
        {"Always Log Enabled Networks", values.always_log},
        {"Load script on boot even if USB is connected", values.load_script_on_boot},
        {"Disable logging during extraction", values.extraction},
    };
    for (const auto& [text, field] : boxes) {
        if (field != nullptr)
            add<check_box_setting>(text, field);
    }
}

} // namespace zar::zel
