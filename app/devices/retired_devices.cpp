/*
 * Holds devices until a sweep finds their view gone and no device work running; the view's end,
 * the work's end and each retirement trigger one.
 */
#include "app/devices/retired_devices.hpp"

#include "app/device_view/device_view.hpp"
#include "app/devices/device_work.hpp"
#include "app/devices/gui_component.hpp"

#include <algorithm>

namespace zar::zel {

retired_devices::retired_devices()
{
    connect(&device_work::instance(), &device_work::idle, this, &retired_devices::sweep);
}

void retired_devices::retire(std::unique_ptr<device> d)
{
    device_view* view = view_of(*d);
    if (view != nullptr) {
        // Queued: the view's children are destroyed after it signals its own end.
        connect(view, &QObject::destroyed, this, &retired_devices::sweep, Qt::QueuedConnection);
    }
    // A device without a view is stored with a null guard, so the first sweep while idle destroys
    // it.
    kept_.emplace_back(view, std::move(d));
    QMetaObject::invokeMethod(this, &retired_devices::sweep, Qt::QueuedConnection);
}

void retired_devices::sweep()
{
    if (device_work::instance().running())
        return;
    std::erase_if(kept_, [](const auto& entry) { return entry.first.isNull(); });
}

} // namespace zar::zel
