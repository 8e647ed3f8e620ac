#pragma once

#include "app/storage/format_progress.hpp"
#include "core/device/components/disk_details.hpp"

#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

namespace zar::core {
class disk_formatter;
}

namespace zar::zel {

// Carries a running format's status from its worker to the GUI thread; it lives in the GUI thread,
// so connections to it are queued.
class format_relay : public QObject {
    Q_OBJECT

signals:
    void status(int type, QString text, std::optional<double> progress);
};

// What one format needs, shared by its worker and the page: the page may go first.
struct format_job {
    core::disk_formatter* component = nullptr;
    core::disk_details details;
    format_progress::steady_now now;
    // A pause before the disks are read again, so the device has settled.
    std::chrono::milliseconds settle_pause{0};
    // Cleared to stop the format at its next report.
    std::atomic<bool> keep_going{true};
    std::shared_ptr<format_relay> relay;
};

struct format_outcome {
    // Empty when the format finished.
    QString error;
    // Whether the disks should be read again.
    bool refresh = false;
};

// Runs the format on the calling (worker) thread and logs a failure.
format_outcome run_format(format_job& job);

} // namespace zar::zel
