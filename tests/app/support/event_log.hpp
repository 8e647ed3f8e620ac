#pragma once

#include "core/diagnostics/event_level.hpp"

#include <QString>
#include <QStringList>
#include <mutex>
#include <utility>
#include <vector>

namespace zar::test_support {

// Starts the application once for the test program (and closes its window again), so the settings
// and the transfers have the event manager they log through.
void start_application_once();

// Every line logged through the application's event manager while this lives.
class event_log {
public:
    event_log();
    event_log(const event_log&) = delete;
    event_log& operator=(const event_log&) = delete;
    ~event_log();

    // The lines of one level, in order.
    QStringList at(zar::core::event_level level) const;

    std::vector<std::pair<QString, zar::core::event_level>> lines;

private:
    // Lines come from whichever thread logs them.
    mutable std::mutex lock_;
    int id_;
};

// The texts of the toasts that exist, oldest first.
QStringList toast_texts();

} // namespace zar::test_support
