#pragma once

namespace zar::core {

// A kind of device the application supports: its settings code, firmware family key and product
// name. Records are static constants.
struct device_info {
    int model = 0;
    const char* key = nullptr;
    const char* name = nullptr;
};

} // namespace zar::core
