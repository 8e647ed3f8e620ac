#include "app/transfers/settings_transfers.hpp"

#include "app/application/application.hpp"
#include "app/editor/generic_setting.hpp"
#include "app/shell/main_window.hpp"
#include "core/device/components/settings.hpp"
#include "core/device/device.hpp"
#include "core/diagnostics/event_level.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/diagnostics/first_error.hpp"

#include <memory>
#include <optional>
#include <string>

namespace zar::zel {
namespace {

struct finish_texts {
    const char* doing;
    const char* toast;
    const char* done;
    const char* failed;
    // The first line of the error box.
    const char* box;
};

finish_texts texts_of(settings_transfers::kind k)
{
    switch (k) {
    case settings_transfers::kind::read:
        return {"Reading settings from ", "Settings have been read from the device.", "Settings have been read from ",
                "Failed to read settings from ", "The settings could not be read from the device."};
    case settings_transfers::kind::write:
        return {"Writing settings to ", "Settings have been written to the device.", "Settings have been written to ",
                "Failed to write settings to ", "The settings could not be written to the device."};
    case settings_transfers::kind::defaults:
        break;
    }
    return {"Writing default settings to ", "Default settings have been written to the device.",
            "Default settings have been written to ", "Failed to write default settings to ",
            "The default settings could not be written to the device."};
}

// Leaves the shown tree alone: the GUI thread paints from it while this runs.
std::optional<core::value> run_transfer(core::settings* settings, settings_transfers::kind k)
{
    switch (k) {
    case settings_transfers::kind::read:
        return settings->fetch();
    case settings_transfers::kind::write:
        return settings->store(false);
    case settings_transfers::kind::defaults:
        break;
    }
    return settings->store_defaults(false);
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
    // A stopping window starts no task, so nothing would end the transfer.
    if (running_ || settings_ == nullptr || page_ == nullptr || window_ == nullptr || window_->stopping())
        return false;
    kind_ = k;
    set_running(true);
    core::settings* settings = settings_;
    const QString doing = QString::fromUtf8(texts_of(k).doing) + QString::fromStdString(device_->description()) + "...";
    // Written by the task before its result is handed to the GUI thread; what the transfer decoded
    // reaches the tree on the GUI thread, in the finish, as the page paints from that tree.
    auto reason = std::make_shared<std::string>();
    auto decoded = std::make_shared<std::optional<core::value>>();
    window_->tasks().run(
        this, doing,
        [settings, k, reason, decoded] {
            std::optional<core::first_error> failure;
            if (core::event_manager* events = application::instance().event_manager())
                failure.emplace(*events);
            *decoded = run_transfer(settings, k);
            const bool ok = decoded->has_value();
            if (!ok && failure)
                *reason = failure->text().value_or(std::string());
            return ok;
        },
        [this, reason, decoded](bool ok) {
            if (ok)
                settings_->adopt(**decoded);
            finished(ok, *reason);
        });
    return true;
}

void settings_transfers::finished(bool ok, const std::string& reason)
{
    const finish_texts texts = texts_of(kind_);
    const std::string& description = device_->description();
    if (ok) {
        show_loaded(*page_);
        window_->show_popup(texts.toast);
        log(texts.done + description + ".", core::event_level::info);
    } else {
        log(texts.failed + description + ".", core::event_level::error);
        window_->create_error_dialog(
            QString::fromUtf8(texts.box) + "\n" +
            (reason.empty() ? QString("No reason was given.") : QString::fromStdString(reason)));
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
