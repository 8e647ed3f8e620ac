#include "app/transfers/settings_transfers.hpp"

#include "app/application/application.hpp"
#include "app/editor/generic_setting.hpp"
#include "app/shell/main_window.hpp"
#include "core/device/components/settings.hpp"
#include "core/device/device.hpp"
#include "core/diagnostics/event_level.hpp"
#include "core/diagnostics/event_manager.hpp"

namespace zar::zel {
namespace {

struct finish_texts {
    const char* doing;
    const char* toast;
    const char* done;
    const char* failed;
};

finish_texts texts_of(settings_transfers::kind k)
{
    switch (k) {
    case settings_transfers::kind::read:
        return {"Reading settings from ", "Settings have been read from the device.", "Settings have been read from ",
                "Failed to read settings from "};
    case settings_transfers::kind::write:
        return {"Writing settings to ", "Settings have been written to the device.", "Settings have been written to ",
                "Failed to write settings to "};
    case settings_transfers::kind::defaults:
        break;
    }
    return {"Writing default settings to ", "Default settings have been written to the device.",
            "Default settings have been written to ", "Failed to write default settings to "};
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
{}

settings_transfers::~settings_transfers()
{
    // The task goes on without its finish; the window stays busy, and keeps the device, until then.
    if (running_)
        set_running(false);
}

bool settings_transfers::start(kind k)
{
    if (running_ || settings_ == nullptr || page_ == nullptr || window_ == nullptr)
        return false;
    kind_ = k;
    set_running(true);
    core::settings* settings = settings_;
    const QString doing = QString::fromUtf8(texts_of(k).doing) + QString::fromStdString(device_->description()) + "...";
    window_->tasks().run(
        this, doing, [settings, k] { return run_transfer(settings, k); }, [this](bool ok) { finished(ok); });
    return true;
}

void settings_transfers::finished(bool ok)
{
    const finish_texts texts = texts_of(kind_);
    const std::string& description = device_->description();
    if (ok) {
        page_->refresh();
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
