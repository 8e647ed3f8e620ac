#include "app/shell/device_connections.hpp"

#include "app/application/application.hpp"
#include "app/device_view/device_view.hpp"
#include "app/devices/gui_component.hpp"
#include "app/devices/thread_handover.hpp"
#include "app/shell/device_tasks.hpp"
#include "app/shell/status_dot.hpp"
#include "app/widgets/combo_box.hpp"

#include <QPointer>
#include <QStackedWidget>
#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <utility>

namespace zar::zel {
namespace {

constexpr const char* connect_failed = "Failed to connect to device, see View Logs for details";
constexpr const char* reflash_line = "Failed to connect to device, attempting to re-flash firmware";

QString found_text(qsizetype count)
{
    return QString("Found %1 %2.").arg(count).arg(count == 1 ? "device" : "devices");
}

// Keeps the last of the devices found under one description. The others share its library device,
// so they go without closing it.
void drop_duplicates(device_list& found)
{
    for (auto it = found.begin(); it != found.end();) {
        const bool later_one = std::any_of(std::next(it), found.end(), [&](const auto& other) {
            return other->description() == (*it)->description();
        });
        if (!later_one) {
            ++it;
            continue;
        }
        (*it)->close_on_destroy = false;
        it = found.erase(it);
    }
}

void move_to_end(QStringList& list, const QString& entry)
{
    list.removeAll(entry);
    list.append(entry);
}

} // namespace

device_connections::device_connections(std::function<device_list()> discovery, combo_box& selector,
                                       QStackedWidget& stack, device_tasks& tasks)
    : discovery_(std::move(discovery)), selector_(selector), stack_(stack), tasks_(tasks)
{
    connect(&selector_, &QComboBox::currentTextChanged, this, &device_connections::on_device_selection);
}

device_connections::~device_connections()
{
    join_flash();
}

void device_connections::join_flash()
{
    if (flash_worker_.joinable())
        flash_worker_.join();
}

void device_connections::start_flash(std::function<void()> body)
{
    join_flash();
    flash_worker_ = std::thread(std::move(body));
}

device* device_connections::current_device() const
{
    return listed(selector_.currentText());
}

device* device_connections::listed(const QString& description) const
{
    auto& devices = application::instance().devices();
    const auto found = devices.find(description);
    return found != devices.end() ? found->second.get() : nullptr;
}

void device_connections::refresh_devices()
{
    tasks_.when_idle(this, [this] { list_devices(); });
}

void device_connections::list_devices()
{
    // A box of this listing runs a nested event loop; a listing asked for there follows this one.
    if (listing_) {
        list_again_ = true;
        return;
    }
    listing_ = true;
    do {
        list_again_ = false;
        list_once();
    } while (list_again_);
    listing_ = false;
}

void device_connections::list_once()
{
    device_list found;
    try {
        found = discovery_();
    } catch (const std::exception& failure) {
        // Nothing is known of the devices now, so none is dropped for it.
        emit search_failed("Failed to find devices: " + QString::fromUtf8(failure.what()));
        return;
    }
    list_found(std::move(found));
}

void device_connections::list_found(device_list found)
{
    drop_duplicates(found);
    device_map& listed_devices = application::instance().devices();
    device_map next;
    QStringList names;
    for (auto& found_device : found) {
        const QString description = QString::fromStdString(found_device->description());
        names.append(description);
        // A device already listed keeps its object, and with it its open link and its view.
        if (auto known = listed_devices.find(description); known != listed_devices.end()) {
            found_device->close_on_destroy = false;
            next[description] = std::move(known->second);
            listed_devices.erase(known);
        } else {
            add_view(*found_device);
            next[description] = std::move(found_device);
        }
    }
    // The list is whole again before any box can run a nested event loop.
    device_map gone = std::exchange(listed_devices, std::move(next));
    emit logged(found_text(names.size()));
    fill_selector(names);
    if (device* current = current_device(); current != nullptr && current->is_open() && !current->select())
        emit error(connect_failed);
    emit open_changed();
    update_status_icons();
    for (auto& [description, d] : gone) {
        report_gone(description, *d);
        application::instance().retire(std::move(d));
    }
}

void device_connections::add_view(device& d)
{
    auto* view = new device_view(&d, &stack_);
    d.add_component(std::make_unique<gui_component>(view));
    stack_.addWidget(view);
}

void device_connections::report_gone(const QString& description, device& d)
{
    device_view* view = view_of(d);
    // A detach under way reports it already.
    if (view == nullptr || detaching_.contains(description))
        return;
    if (stack_.currentWidget() == view)
        emit home_chosen();
    connected_.removeAll(description);
    emit error(QString::fromStdString(d.description()) + " can no longer be found");
    remove_view(view);
}

void device_connections::remove_view(device_view* view)
{
    stack_.removeWidget(view);
    view->setParent(nullptr);
    view->deleteLater();
}

void device_connections::fill_selector(const QStringList& names)
{
    const QSignalBlocker blocker(selector_);
    const QString previous = selector_.currentText();
    selector_.clear();
    if (names.isEmpty()) {
        selector_.setCurrentIndex(-1);
        return;
    }
    selector_.addItems(names);
    const bool still_listed = application::instance().devices().contains(previous);
    selector_.setCurrentIndex(still_listed ? selector_.findData(previous, Qt::DisplayRole, Qt::MatchFixedString) : 0);
}

void device_connections::update_status_icons()
{
    // A changed entry makes the selector announce its text again, which is no new selection.
    const QSignalBlocker blocker(selector_);
    for (int i = 0; i < selector_.count(); ++i) {
        const device* d = listed(selector_.itemText(i));
        selector_.setItemData(i, status_dot(d != nullptr && d->is_open()), Qt::DecorationRole);
    }
}

void device_connections::on_device_selection(const QString& text)
{
    device* d = listed(text);
    if (d == nullptr)
        return;
    if (!d->is_open()) {
        emit home_chosen();
        return;
    }
    if (!d->select()) {
        emit error(connect_failed);
        return;
    }
    move_to_end(connected_, text);
    emit view_chosen(view_of(*d));
}

void device_connections::toggle_connect()
{
    const QString text = selector_.currentText();
    device* d = selector_.currentIndex() >= 0 ? listed(text) : nullptr;
    if (d == nullptr)
        return;
    if (!d->is_open()) {
        connect_device(text);
        return;
    }
    // Closing would cut short the work running on the device, so the close waits for it; pressed
    // again meanwhile, it asks for the same close, never for a new connection.
    tasks_.when_idle(this, [this, target = device_handle(*d)] {
        if (device* still = target.get(); still != nullptr && still->is_open())
            disconnect_device(*still, QString::fromStdString(still->description()));
    });
}

void device_connections::disconnect_device(device& d, const QString& description)
{
    connected_.removeAll(description);
    d.close();
    update_status_icons();
    // Back to the newest device still connected, or home.
    while (!connected_.isEmpty()) {
        const QString last = connected_.last();
        device* other = listed(last);
        if (other != nullptr && other->is_open()) {
            const QSignalBlocker blocker(selector_);
            selector_.setCurrentText(last);
            emit view_chosen(view_of(*other));
            return;
        }
        connected_.removeLast();
    }
    emit home_chosen();
    emit open_changed();
}

void device_connections::connect_device(const QString& description)
{
    device* d = listed(description);
    if (d == nullptr || d->is_open())
        return;
    // The first report means the device is re-flashed before its link works.
    auto reflashed = std::make_shared<std::atomic<bool>>(false);
    core::status_callback status = [this, reflashed](zarorv::Device::OpenStatusType type, const std::string& text,
                                                     std::optional<double> progress) {
        if (!reflashed->exchange(true)) {
            post_to(this, [this] { emit reflash_started(); });
            emit flash_status_change(zarorv::Device::OpenStatusType(2), reflash_line, std::nullopt);
        }
        emit flash_status_change(type, QString::fromStdString(text), progress);
    };
    tasks_.run(
        this, "Connecting to " + description + "...", [d, status] { return d->open(status, 0); },
        // The loader decides about this device when a re-flash ends, whatever is selected or opens then.
        [this, description, opened = device_handle(*d), reflashed](bool ok) {
            finish_connect(description, opened, ok, reflashed->load());
        });
}

void device_connections::finish_connect(const QString& description, const device_handle& opened, bool ok,
                                        bool reflashed)
{
    if (reflashed)
        emit reflash_ended(opened);
    if (!ok) {
        emit error(connect_failed);
        refresh_devices();
        return;
    }
    show_connected(description);
}

void device_connections::show_connected(const QString& description)
{
    device* d = listed(description);
    if (d == nullptr)
        return;
    device_view* view = view_of(*d);
    view->reload_gui();
    update_status_icons();
    move_to_end(connected_, description);
    {
        const QSignalBlocker blocker(selector_);
        selector_.setCurrentText(description);
    }
    emit view_chosen(view);
}

void device_connections::close_and_detach(device& d)
{
    // Closing would cut short the work running on the device, the work a flash held back among it,
    // so the close waits for it.
    tasks_.when_idle(this, [this, target = device_handle(d)] {
        device* still = target.get();
        // Gone meanwhile, its going reported.
        if (still == nullptr)
            return;
        const QString description = QString::fromStdString(still->description());
        tasks_.run(
            this, "Closing " + description + "...", [still] { return still->close(); },
            [this, description](bool) { detach(description, true); });
    });
}

void device_connections::detach(const core::device* device, bool remove_list)
{
    detach(QString::fromStdString(device->description()), remove_list);
}

void device_connections::detach(QString device_description, bool remove_list)
{
    tasks_.when_idle(this, [this, device_description, remove_list] { detach_now(device_description, remove_list); });
}

void device_connections::detach_now(const QString& description, bool remove_list)
{
    // One box per device, however many reports of its going arrive.
    if (detaching_.contains(description))
        return;
    device* d = listed(description);
    device_view* view = d != nullptr ? view_of(*d) : nullptr;
    if (view == nullptr)
        return;
    detaching_.insert(description);
    if (stack_.currentWidget() == view)
        emit home_chosen();
    connected_.removeAll(description);
    const device_handle target(*d);
    const QPointer<device_view> kept_view(view);
    emit error(QString::fromStdString(d->description()) + " can no longer be found");
    detaching_.remove(description);
    // The box ran a nested event loop: what it changed is looked at afresh. A search there may have
    // dropped the device and found it again as another object under the same description, which is
    // a device of its own with its own view.
    device* still = target.get();
    if (still != nullptr && current_device() == still)
        selector_.setCurrentIndex(-1);
    if (kept_view)
        remove_view(kept_view);
    if (!remove_list || still == nullptr)
        return;
    auto& devices = application::instance().devices();
    const auto entry = std::find_if(devices.begin(), devices.end(),
                                    [still](const auto& known) { return known.second.get() == still; });
    std::unique_ptr<device> dropped = std::move(entry->second);
    devices.erase(entry);
    application::instance().retire(std::move(dropped));
    refresh_devices();
}

} // namespace zar::zel
