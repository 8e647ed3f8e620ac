#pragma once

#include <QObject>
#include <QPointer>
#include <string>

namespace zar::core {
class device;
class settings;
} // namespace zar::core

namespace zar::zel {

class generic_setting;
class main_window;

// The three settings transfers of one device: Read Settings, Write Settings and Apply Defaults.
// Each runs as one of the window's device tasks, so the window is busy meanwhile and puts off
// refreshes and detaches until it has ended; the transfers also keep the transfer buttons and the
// Import and Export entries disabled, and start no second one. On the GUI thread a success goes to
// a toast and the log, a failure to the log and an error box naming the first field and reason the
// serializer or the device gave.
class settings_transfers : public QObject {
    Q_OBJECT

public:
    enum class kind { read, write, defaults };

    settings_transfers(core::device* device, core::settings* settings, generic_setting* page, main_window* window,
                       QObject* parent = nullptr);
    ~settings_transfers() override;

    // False, starting nothing, while a transfer runs.
    bool start(kind k);
    bool running() const { return running_; }

private:
    // `reason`: the first error the transfer logged, empty on success.
    void finished(bool ok, const std::string& reason);
    void set_running(bool on);

    core::device* device_;
    core::settings* settings_;
    generic_setting* page_;
    QPointer<main_window> window_;
    kind kind_ = kind::read;
    bool running_ = false;
};

} // namespace zar::zel
