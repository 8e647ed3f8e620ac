/*
 * Builds the page's widgets once, then refills its forms from each device_details answer. Loading,
 * refreshing and copying meet in read_details, which starts a read through run_off_gui unless
 * reading_ says one is under way; the answer enters at details_arrived, which updates the boxes
 * and, if asked, the clipboard. The map boxes_ ties a section name to its box and form, so a
 * section keeps its box from one answer to the next. The clock refreshes apart from this path.
 */
#include "app/pages/info/info_page.hpp"

#include "app/devices/run_off_gui.hpp"
#include "app/pages/info/rtc_section.hpp"
#include "app/widgets/fonts.hpp"
#include "core/device/components/software_updater.hpp"

#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <set>

namespace zar::zel {
namespace {

constexpr int table_gap = 20;
constexpr int row_gap = 4;
constexpr int busy_bar_lines = 6;

// Device texts are shown as they are, never as markup.
QLabel* plain_label(const QString& text, bool bold, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(label_font(bold));
    return label;
}

QLabel* value_label(const std::string& text, QWidget* parent)
{
    QLabel* label = plain_label(QString::fromStdString(text), false, parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

void add_row(QFormLayout* form, const std::string& label, const std::string& value)
{
    QWidget* parent = form->parentWidget();
    form->addRow(plain_label(QString::fromStdString(label) + ":", true, parent), value_label(value, parent));
}

QFormLayout* titled_form(QGroupBox* box)
{
    box->setFont(title_font());
    auto* form = new QFormLayout(box);
    form->setLabelAlignment(Qt::AlignLeft);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->setVerticalSpacing(row_gap);
    return form;
}

void clear_rows(QFormLayout* form)
{
    // removeRow also deletes the row's label and field, so old widgets do not pile up; each
    // removal moves the next row to index 0.
    while (form->rowCount() > 0)
        form->removeRow(0);
}

} // namespace

info_page::info_page(core::device* device, QWidget* parent)
    : margined_page("Info", parent), device_(device), software_updater_(static_cast<core::software_updater*>(
                                                          device->component(core::component_type::software_updater))),
      hardware_info_(static_cast<core::hardware_info*>(device->component(core::component_type::hardware_info))),
      tables_host_(new QWidget), tables_column_(new QVBoxLayout(tables_host_))
{
    add_section()->set_form(build_buttons());
    if (device->has_component(core::component_type::rtc)) {
        clock_ = new rtc_section(device, nullptr);
        add_section()->set_form(clock_);
    }
    if (software_updater_ != nullptr)
        build_firmware_box();
    tables_column_->setContentsMargins(0, 0, 0, 0);
    tables_column_->setSpacing(table_gap);
    add_section()->set_form(tables_host_);
}

QWidget* info_page::build_buttons()
{
    auto* row = new QWidget;
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    busy_bar_ = new QProgressBar(row);
    // A range of 0 to 0 makes the bar run without a percentage, as the length of a read is
    // unknown.
    busy_bar_->setRange(0, 0);
    busy_bar_->setTextVisible(false);
    busy_bar_->setMaximumWidth(busy_bar_lines * fontMetrics().height());
    busy_bar_->hide();
    refresh_button_ = new QPushButton("Refresh details", row);
    copy_button_ = new QPushButton("Copy Info", row);
    copy_button_->setToolTip("Copy all device information to clipboard");
    buttons->addWidget(busy_bar_);
    buttons->addStretch();
    buttons->addWidget(refresh_button_);
    buttons->addWidget(copy_button_);
    connect(refresh_button_, &QPushButton::clicked, refresh_button_, [this] { refresh(); });
    connect(copy_button_, &QPushButton::clicked, copy_button_, [this] { copy_info(); });
    return row;
}

void info_page::build_firmware_box()
{
    firmware_box_ = new QGroupBox("Firmware");
    firmware_form_ = titled_form(firmware_box_);
    add_section()->set_form(firmware_box_);
}

void info_page::load()
{
    refresh();
}

void info_page::refresh()
{
    read_details(false);
    // Runs even when read_details joined a read already under way, since reading_ does not cover
    // the clock.
    if (clock_ != nullptr)
        clock_->refresh();
}

void info_page::copy_info()
{
    read_details(true);
}

void info_page::read_details(bool copy)
{
    // Set before the early return so that a copy asked for during a plain refresh is not lost:
    // false || true gives true, and the running read's answer fills the clipboard. A later plain
    // refresh cannot clear it.
    copy_wanted_ = copy_wanted_ || copy;
    if (reading_)
        return;
    set_busy(true);
    // The work captures the two component pointers, not the page, so it reads no page member off
    // the GUI thread.
    run_off_gui(
        this, [info = hardware_info_, updater = software_updater_] { return read_device_details(info, updater); },
        [this](const device_details& details) { details_arrived(details); });
}

void info_page::details_arrived(const device_details& details)
{
    set_busy(false);
    refresh_details(details.rows);
    // A value here means the updater exists, so the constructor has built firmware_form_, which
    // refresh_firmware uses without a null check.
    if (details.firmware)
        refresh_firmware(*details.firmware);
    if (copy_wanted_) {
        // Cleared so that the next plain refresh leaves the clipboard alone; several copy requests
        // during one read end in one write.
        copy_wanted_ = false;
        QApplication::clipboard()->setText(device_details_text(device_->description(), details), QClipboard::Clipboard);
    }
}

void info_page::set_busy(bool busy)
{
    reading_ = busy;
    busy_bar_->setVisible(busy);
    refresh_button_->setEnabled(!busy);
    copy_button_->setEnabled(!busy);
}

void info_page::refresh_details(const core::hardware_info::sections& rows)
{
    // Starts with every shown section and loses those the answer still has. With boxes A and B and
    // an answer of B and C, B is refilled, C is added below and A is left for removal.
    std::set<std::string> gone;
    for (const auto& [name, entry] : boxes_)
        gone.insert(name);
    for (const auto& [name, entries] : rows) {
        auto found = boxes_.find(name);
        if (found == boxes_.end()) {
            auto* box = new QGroupBox(QString::fromStdString(name), tables_host_);
            tables_column_->addWidget(box);
            found = boxes_.emplace(name, section_box_entry{box, titled_form(box)}).first;
        } else {
            gone.erase(name);
        }
        QFormLayout* form = found->second.form;
        clear_rows(form);
        for (const auto& [label, value] : entries)
            add_row(form, label, value);
        if (entries.empty())
            form->addRow(plain_label(no_properties_text, false, found->second.box));
    }
    for (const std::string& name : gone) {
        QGroupBox* box = boxes_.at(name).box;
        // Detaching takes the box out of the layout at once, while its deletion waits for the
        // event loop.
        box->setParent(nullptr);
        box->deleteLater();
        boxes_.erase(name);
    }
}

void info_page::refresh_firmware(const std::vector<core::component_info>& versions)
{
    // Replaces the whole list, so an empty one leaves the box without rows.
    clear_rows(firmware_form_);
    for (const core::component_info& component : versions)
        add_row(firmware_form_, component.name, core::component_info::version_string(component));
}

QGroupBox* info_page::section_box(const std::string& name) const
{
    const auto found = boxes_.find(name);
    return found == boxes_.end() ? nullptr : found->second.box;
}

} // namespace zar::zel
