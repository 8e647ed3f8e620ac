/*
 * Shows one device as a set of pages and runs the transfers of its settings. A reload discards the
 * old pages, reads settings, versions and variant on a worker, and then builds the new pages from
 * the result. The view stays disabled in between, and a flag keeps a second reload from starting.
 * The settings page and its transfers exist only if the settings were read; the commands for
 * writing, reading, importing and exporting do nothing without them.
 */
#include "app/device_view/device_view.hpp"

#include "app/devices/run_off_gui.hpp"
#include "app/devices/thread_handover.hpp"
#include "app/editor/device_settings.hpp"
#include "app/navigation/page_viewer.hpp"
#include "app/pages/firmware/fw_page.hpp"
#include "app/pages/info/info_page.hpp"
#include "app/pages/page.hpp"
#include "app/shell/device_connections.hpp"
#include "app/shell/main_window.hpp"
#include "app/transfers/settings_files.hpp"
#include "core/device/components/settings.hpp"
#include "core/device/components/software_updater.hpp"
#include "core/device/components/software_variant_selector.hpp"

#include <QPointer>
#include <QVBoxLayout>
#include <memory>

namespace zar::zel {

device_view::device_view(core::device* device, QWidget* parent) : QWidget(parent), device_(device)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

device_view::~device_view()
{
    // The widgets bound to the tree go first.
    delete viewer_;
}

main_window& device_view::owner() const
{
    // Requires the view to sit inside a main window; the cast gives null anywhere else.
    return *qobject_cast<main_window*>(window());
}

void device_view::run_task(QObject* from, const QString& doing, device_tasks::work task,
                           device_tasks::continuation then)
{
    // Starts at the object itself and climbs to a view inside a main window, whose task runner
    // takes the work. Without one, the task runs off the GUI thread and the description is not
    // used.
    for (QObject* up = from; up != nullptr; up = up->parent()) {
        auto* view = qobject_cast<device_view*>(up);
        auto* window = view != nullptr ? qobject_cast<main_window*>(view->window()) : nullptr;
        if (window != nullptr) {
            window->tasks().run(from, doing, std::move(task), std::move(then));
            return;
        }
    }
    run_off_gui(from, std::move(task), std::move(then));
}

void device_view::reload_gui(const QString& shown)
{
    // Stored even while a load is running: a request for page B during the load for page A starts
    // nothing new, but the finished build selects B.
    shown_ = shown;
    if (loading_)
        return;
    loading_ = true;
    setEnabled(false);
    clear_pages();
    settings_ = dynamic_cast<core::settings*>(device_->component(core::component_type::settings));
    // Nothing to read, so the other pages are built at once.
    if (settings_ == nullptr) {
        build_pages(false);
        return;
    }
    // Local copies let the worker's function run without touching the view.
    core::settings* settings = settings_;
    auto* updater = dynamic_cast<core::software_updater*>(device_->component(core::component_type::software_updater));
    auto* selector = dynamic_cast<core::software_variant_selector*>(
        device_->component(core::component_type::software_variant_selector));
    // Filled on the pool, read here only once the task has finished.
    auto versions = std::make_shared<std::vector<core::component_info>>();
    auto variant = std::make_shared<std::uint32_t>(0);
    owner().tasks().run(
        this, "Reading settings from " + QString::fromStdString(device_->description()) + "...",
        [settings, updater, selector, versions, variant] {
            if (updater != nullptr)
                *versions = updater->component_versions();
            if (selector != nullptr)
                *variant = selector->current();
            // Evaluated in this order: availability and data are asked only after a successful
            // refresh.
            return settings->refresh() && settings->available() && settings->get() != nullptr;
        },
        [this, versions, variant](bool ready) {
            // Set before the build, because the settings page is made for this variant.
            component_versions_ = std::move(*versions);
            variant_ = *variant;
            build_pages(ready);
        });
}

void device_view::set_component_versions(std::vector<core::component_info> versions)
{
    component_versions_ = std::move(versions);
}

void device_view::clear_pages()
{
    // Takes the pages with it, as they are its children, so the list of pointers is cleared next.
    // The transfers hold a pointer to the settings page and therefore go before it.
    delete viewer_;
    viewer_ = nullptr;
    pages_.clear();
    transfers_.reset();
    settings_page_.reset();
    viewer_ = new page_viewer(this);
    // Hidden until build_pages has filled it, so no half-built page shows.
    viewer_->hide();
}

void device_view::build_pages(bool settings_ready)
{
    if (settings_ready)
        add_settings_page();
    // Pages follow the order of the device's components; a type without a page of its own is
    // skipped.
    for (const auto& [type, component] : device_->components()) {
        if (page* made = make_page(type)) {
            made->load();
            viewer_->add_page(made);
            pages_.push_back(made);
        }
    }
    register_disconnect();
    layout()->addWidget(viewer_);
    viewer_->show();
    // After the pages and the settings root are in place, since the navigation is built from them;
    // the selection comes last.
    viewer_->build_nav();
    viewer_->select(shown_);
    built_ = true;
    loading_ = false;
    setEnabled(true);
}

void device_view::add_settings_page()
{
    settings_page_ = make_settings_gui(device_, variant_);
    // No page for this device or variant leaves transfers_ null too.
    if (!settings_page_)
        return;
    settings_page_->init_ui(nullptr);
    viewer_->set_root_setting(settings_page_.get());
    transfers_ = std::make_unique<settings_transfers>(device_, settings_, settings_page_.get(), &owner());
}

page* device_view::make_page(core::component_type type)
{
    switch (type) {
    case core::component_type::software_updater:
        return new fw_page(device_, viewer_);
    case core::component_type::hardware_info:
        return new info_page(device_, viewer_);
    default:
        return nullptr;
    }
}

fw_page* device_view::firmware_page() const
{
    // Null when the device has no software updater, or before the pages are built.
    for (page* made : pages_) {
        if (auto* firmware = qobject_cast<fw_page*>(made))
            return firmware;
    }
    return nullptr;
}

void device_view::register_disconnect()
{
    // Once per device: every registration would queue one more detach.
    if (disconnect_registered_)
        return;
    disconnect_registered_ = true;
    // Captures the window's connection list and a copied name instead of the view, which may be
    // gone when the device disconnects. The guarded pointer turns null if the list is destroyed
    // first.
    const QPointer<device_connections> list = &owner().connections();
    const QString description = QString::fromStdString(device_->description());
    // Runs on a thread of the device library: it only hands the news to the GUI thread.
    device_->add_disconnect_handle([list, description] {
        if (list)
            post_to(list.data(), [list, description] { list->detach(description, true); });
    });
}

void device_view::select_page(const QString& name)
{
    // There is no viewer before the first reload.
    if (viewer_ != nullptr)
        viewer_->select(name);
}

void device_view::write_settings()
{
    transfer(settings_transfers::kind::write);
}

void device_view::write_default_settings()
{
    transfer(settings_transfers::kind::defaults);
}

void device_view::read_settings()
{
    transfer(settings_transfers::kind::read);
}

void device_view::import_settings()
{
    // A non-null transfers_ implies that settings_ and settings_page_ are set, so only the
    // settings data needs its own check. A running transfer blocks the import.
    if (transfers_ != nullptr && !transfers_->running() && settings_->get() != nullptr)
        zel::import_settings(this, owner(), *device_, *settings_, *settings_->get(), *settings_page_);
}

void device_view::export_settings()
{
    // The same conditions as for the import, but the page is not passed because the export works
    // from the settings data.
    if (transfers_ != nullptr && !transfers_->running() && settings_->get() != nullptr)
        zel::export_settings(this, owner(), *device_, *settings_->get());
}

void device_view::transfer(settings_transfers::kind k)
{
    // Covers the time during a reload as well, when the transfers have been reset.
    if (transfers_ != nullptr)
        transfers_->start(k);
}

} // namespace zar::zel
