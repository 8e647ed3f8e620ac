#pragma once

#include "app/devices/device.hpp"

#include <QObject>
#include <QPointer>
#include <memory>
#include <utility>
#include <vector>

namespace zar::zel {

// Devices taken off the program's list. Each is kept until its view (and with it every page that
// points into the device) is gone and no device work runs, so no pending answer or task outlives
// the device it uses (GUI thread only).
class retired_devices : public QObject {
    Q_OBJECT

public:
    retired_devices();

    // Keeps `d` until its view is gone and no device work runs.
    void retire(std::unique_ptr<device> d);
    // Destroys every device kept, for the program's stop once the views and the pool are done.
    void clear() { kept_.clear(); }
    bool empty() const { return kept_.empty(); }

private:
    void sweep();

    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<device>>> kept_;
};

} // namespace zar::zel
