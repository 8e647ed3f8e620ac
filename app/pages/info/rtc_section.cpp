/*
 * Reads and sets the device clock without holding up the window. A request that finds the section
 * idle marks it busy, hands its work to run_off_gui and clears the mark in the callback that
 * receives the answer. A successful set leads to a fresh read, so the label shows what the device
 * itself reports. The busy flag keeps two requests from overlapping, and the buttons follow it.
 */
#include "app/pages/info/rtc_section.hpp"

#include "app/devices/run_off_gui.hpp"
#include "app/dialogs/dialog_provider.hpp"
#include "app/pages/info/rtc_reading.hpp"
#include "app/widgets/fonts.hpp"
#include "core/device/components/rtc.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace zar::zel {
namespace {

rtc_reading read_clock(core::rtc* rtc, const rtc_section::wall_clock& now)
{
    rtc_reading reading;
    reading.device_time = rtc->get(reading.failed);
    // Taken once the device has answered: taken before the call, the whole wait would count as
    // offset.
    reading.host_time = now();
    return reading;
}

} // namespace

rtc_section::rtc_section(core::device* device, QWidget* parent, wall_clock now)
    : QGroupBox("RTC", parent), rtc_(static_cast<core::rtc*>(device->component(core::component_type::rtc))),
      now_(std::move(now)), time_label_(new QLabel(this)), sync_button_(new QPushButton("Sync RTC", this)),
      read_button_(new QPushButton("Read RTC", this))
{
    setFont(title_font());
    // Only the title is a heading.
    time_label_->setFont(label_font(false));
    time_label_->setTextFormat(Qt::PlainText);
    sync_button_->setFont(default_font());
    read_button_->setFont(default_font());
    auto* grid = new QGridLayout(this);
    grid->addWidget(time_label_, 0, 0, 1, 2);
    grid->addWidget(sync_button_, 1, 0);
    grid->addWidget(read_button_, 1, 1);
    connect(sync_button_, &QPushButton::pressed, this, &rtc_section::sync);
    connect(read_button_, &QPushButton::pressed, this, &rtc_section::refresh);
    refresh();
}

void rtc_section::refresh()
{
    // A read or sync under way shows the clock when it ends.
    if (busy_)
        return;
    set_busy(true);
    // The task carries its own copies of the pointer and the time source, so it does not reach
    // into the widget from the pool thread.
    run_off_gui(
        this, [rtc = rtc_, now = now_] { return read_clock(rtc, now); },
        [this](const rtc_reading& reading) {
            set_busy(false);
            time_label_->setText(rtc_text(reading));
        });
}

void rtc_section::sync()
{
    if (busy_)
        return;
    set_busy(true);
    run_off_gui(
        this, [rtc = rtc_, now = now_] { return rtc->set(now()); }, [this](bool accepted) { synced(accepted); });
}

void rtc_section::synced(bool accepted)
{
    // Busy has to end first: refresh returns at once while it is set, and the new time would not
    // be shown.
    set_busy(false);
    if (accepted)
        refresh();
    else
        dialogs().critical(window(), "Error", "Failed to sync RTC");
}

void rtc_section::set_busy(bool busy)
{
    busy_ = busy;
    sync_button_->setEnabled(!busy);
    read_button_->setEnabled(!busy);
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

} // namespace zar::zel
