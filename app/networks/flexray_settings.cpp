/*
 * Draws a mode list above a nested form of termination rows and keeps both in step with the stored
 * mode. A mode label is turned into a row number of the on/off table, and that number decides
 * which rows show and which enables are set. refresh() goes from the stored mode to the list and
 * the rows, while choose() goes from the list to the stored mode, the rows and the enables. The
 * constructor must add the termination children before init_ui() runs, which finds them by
 * position.
 */
#include "app/networks/flexray_settings.hpp"

#include "app/editor/enum_setting.hpp"
#include "app/editor/value_path.hpp"
#include "app/forms/card_styled_form.hpp"
#include "app/forms/form_header.hpp"
#include "app/forms/form_row.hpp"
#include "app/forms/generic_form.hpp"
#include "app/pages/settings_page.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/network/net_enables.hpp"
#include "core/options/flexray_options.hpp"

#include <QFormLayout>
#include <QSignalBlocker>
#include <array>
#include <iterator>

namespace zar::zel {
namespace {

using core::cm_net;
using core::flexray_mode;

// The channels the mode switches, and by mode number whether each is on.
const std::array<cm_net, 4> flexray_channels = {cm_net::flexray_1a, cm_net::flexray_1b, cm_net::flexray_2a,
                                                cm_net::flexray_2b};
const std::array<std::array<bool, 4>, 5> flexray_channels_on = {{
    {false, false, false, false}, // Disabled
    {true, false, false, false},  // Single-Channel (1A)
    {true, true, false, false},   // Dual-Channel (1A, 1B)
    {true, false, true, false},   // Two Single-Channel (1A, 2A)
    {true, true, false, false},   // Cold Start
}};

// A label not in the table counts as Disabled.
std::size_t flexray_mode_number(const std::string& label)
{
    const auto& table = core::options_of<flexray_mode>();
    const auto number = table.contains(label) ? static_cast<std::size_t>(table.value_of(label)) : 0;
    // The number indexes flexray_channels_on later, so one past its five rows falls back to 0
    // instead of reading beyond the table.
    return number < flexray_channels_on.size() ? number : 0;
}

QStringList flexray_offered_modes(int module)
{
    QStringList labels;
    for (const std::string& label : core::options_of<flexray_mode>().labels()) {
        const flexray_mode number = core::options_of<flexray_mode>().value_of(label);
        const bool second_pair = number == flexray_mode::two_single_channel_1a_2a || number == flexray_mode::cold_start;
        // Module 1 is offered the modes without the two tested above; module 2 and up get the
        // whole list.
        if (module > 1 || !second_pair)
            labels << QString::fromStdString(label);
    }
    return labels;
}

core::value* flexray_channel_value(core::value* termination, const char* channel)
{
    // A null termination gives null for each channel, so the rows are still created, bound to
    // nothing.
    return termination != nullptr ? find_path(termination, {"channels", channel}) : nullptr;
}

} // namespace

// The group itself is bound to no value; the mode and the termination are kept as separate
// pointers, either of which may be null. The order of the three children matters, because
// init_ui() takes the second as 1B and the third as 2A.
flexray_settings::flexray_settings(int module, core::net_enables* enables, core::value* mode, core::value* termination)
    : group_settings("FlexRay", value_type::none, nullptr), module(module), enables(enables), mode(mode),
      termination(termination)
{
    using channel_list = enum_setting<core::flexray_termination_channel>;
    add<channel_list>("1A", flexray_channel_value(termination, "channel_1a"));
    add<channel_list>("1B", flexray_channel_value(termination, "channel_1b"));
    add<channel_list>("2A", flexray_channel_value(termination, "channel_2a"));
}

flexray_settings::~flexray_settings() = default;

QWidget* flexray_settings::init_ui(QWidget* parent)
{
    auto* shown = new settings_page(this, parent);
    margined_page::section* slot = shown->add_section();
    auto* card = new card_styled_form(slot);
    form_header* header = card->add_header("");
    mode_list = new combo_box(flexray_offered_modes(module), card);
    header->add_labeled_widget("Configuration Mode", mode_list, false, nullptr);

    std::vector<generic_setting*> rows;
    for (const auto& child : children)
        rows.push_back(child.get());
    auto* split = new generic_form("Split Termination", rows, card);
    form_row* split_row = card->add_row();
    split_row->set_widget(split);
    split_termination_row = split_row;
    split_form_ = split;
    // The rows' label and list sit in the nested form's own layout.
    row_1b = std::next(children.begin())->get()->widget;
    // Position 2 is the third child added by the constructor. Adding a child before it there would
    // make show_rows() hide the wrong row.
    row_2a = std::next(children.begin(), 2)->get()->widget;

    // Connected after the list got its labels, so filling it does not count as a choice.
    QObject::connect(mode_list, &QComboBox::currentTextChanged, mode_list,
                     [this](const QString& label) { choose(label); });
    slot->set_form(card);
    return shown;
}

void flexray_settings::refresh()
{
    group_settings::refresh();
    const std::string stored = stored_mode();
    if (mode_list != nullptr) {
        // Selecting the stored mode is no choice of the user's, so it stores nothing.
        const QSignalBlocker quiet(mode_list);
        const int index = mode_list->findText(QString::fromStdString(stored), Qt::MatchExactly);
        mode_list->setCurrentIndex(index >= 0 ? index : 0);
    }
    // The enables stay as stored: only the user's choice of a mode switches them.
    show_rows(flexray_mode_number(stored));
}

std::string flexray_settings::stored_mode() const
{
    return mode != nullptr && mode->is_string() ? mode->get_string() : std::string();
}

void flexray_settings::choose(const QString& label)
{
    const std::string chosen = label.toStdString();
    // Without a bound mode nothing is stored, but the rows and the enables below still follow the
    // choice.
    if (mode != nullptr)
        *mode = core::value(std::string(chosen));
    const std::size_t number = flexray_mode_number(chosen);
    show_rows(number);
    enable_channels(number);
    notify();
}

void flexray_settings::show_rows(std::size_t mode_number)
{
    // The row exists only once init_ui() has run; a refresh before that has nothing to show or
    // hide.
    if (split_termination_row == nullptr)
        return;
    split_termination_row->setVisible(mode_number != 0);
    // 1A needs no switch of its own, since modes 1 to 4 all use it and mode 0 hides the whole
    // form. Mode 2 shows 1A and 1B, mode 3 shows 1A and 2A.
    split_form_->form_layout()->setRowVisible(row_1b, mode_number == 2 || mode_number == 4);
    split_form_->form_layout()->setRowVisible(row_2a, mode_number == 3);
}

void flexray_settings::enable_channels(std::size_t mode_number)
{
    if (enables == nullptr)
        return;
    // All four are written, the off ones too, so channels of the previous mode do not stay on.
    // Going from mode 2 to mode 3 sets 1A on, 1B off, 2A on and 2B off.
    for (std::size_t i = 0; i < flexray_channels.size(); ++i)
        enables->set(flexray_channels[i], flexray_channels_on[mode_number][i]);
}

} // namespace zar::zel
