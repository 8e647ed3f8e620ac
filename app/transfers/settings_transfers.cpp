#include "app/transfers/settings_transfers.hpp"

#include "app/application/application.hpp"
#include "app/editor/generic_setting.hpp"
#include "app/shell/main_window.hpp"
#include "core/device/components/settings.hpp"
#include "core/device/device.hpp"
#include "core/diagnostics/event_level.hpp"
#include "core/diagnostics/event_manager.hpp"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace zar::zel {
namespace {

struct finish_texts {
    const char* toast;
    const char* done;
    const char* failed;
};

finish_texts texts_of(settings_transfers::kind k)
{
    switch (k) {
    case settings_transfers::kind::read:
        return {"Settings have been read from the device.", "Settings have been read from ",
                "Failed to read settings from "};
    case settings_transfers::kind::write:
        return {"Settings have been written to the device.", "Settings have been written to ",
                "Failed to write settings to "};
    case settings_transfers::kind::defaults:
        break;
    }
    return {"Default settings have been written to the device.", "Default settings have been written to ",
            "Failed to write default settings to "};
}

bool run_transfer(core::settings* settings, settings_transfers::kind k)
{
    switch (k) {
    case settings_transfers::kind::read:
        return settings->refresh();
    case settings_transfers::kind::write:
        return settings->apply(false);
    case settings_transfers::kind::defaults:
        break;
    }
    return settings->apply_defaults(false);
}

void log(const std::string& text, core::event_level level)
{
    if (core::event_manager* events = application::instance().event_manager())
        events->log(text, level);
}

} // namespace

settings_transfers::settings_transfers(core::device* device, core::settings* settings, generic_setting* page,
                                       main_window* window, QObject* parent)
    : QObject(parent), device_(device), settings_(settings), page_(page), window_(window)
{
    connect(&watcher_, &QFutureWatcher<bool>::finished, this, &settings_transfers::finished);
}

settings_transfers::~settings_transfers()
{
    if (!running_)
        return;
    watcher_.disconnect(this);
    watcher_.waitForFinished();
    set_running(false);
}

bool settings_transfers::start(kind k)
{
    if (running_ || settings_ == nullptr || page_ == nullptr)
        return false;
    kind_ = k;
    set_running(true);
    core::settings* settings = settings_;
    watcher_.setFuture(
        QtConcurrent::run(QThreadPool::globalInstance(), [settings, k] { return run_transfer(settings, k); }));
    return true;
}

void settings_transfers::finished()
{
    const finish_texts texts = texts_of(kind_);
    const std::string& description = device_->description();
    if (watcher_.result()) {
        page_->refresh();
        if (window_ != nullptr)
            window_->show_popup(texts.toast);
        log(texts.done + description + ".", core::event_level::info);
    } else {
        log(texts.failed + description + ".", core::event_level::error);
    }
    set_running(false);
}

void settings_transfers::set_running(bool on)
{
    running_ = on;
    if (window_ != nullptr)
        window_->set_transfer_running(on);
}

} // namespace zar::zel
