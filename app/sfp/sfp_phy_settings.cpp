/*
 * Builds the rows selected by a bit mask and ties them to one "Enabled" box. The other rows edit a
 * field of the phy object directly, but "Link Speed" has no backing value: on_link_speed_changed
 * splits a pick into auto_neg and link_speed, and shown_speed joins the two again on refresh. Rows
 * are made once, by the first init_ui, and each page puts new widgets around them. Refresh also
 * writes the running rate into the automatic entry of the SerDes list.
 */
#include "app/sfp/sfp_phy_settings.hpp"

#include "app/editor/check_box_setting.hpp"
#include "app/editor/enum_setting.hpp"
#include "app/editor/list_setting.hpp"
#include "app/editor/value_path.hpp"
#include "app/forms/card_styled_form.hpp"
#include "app/forms/form_header.hpp"
#include "app/pages/settings_page.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/options/sfp_options.hpp"

#include <algorithm>

namespace zar::zel {
namespace {

const char* const sfp_auto_negotiate = "Auto Negotiate";

} // namespace

sfp_phy_settings::sfp_phy_settings(const std::string& id, const std::vector<std::string>& link_speeds, int options,
                                   core::value* phy, running_rate running_serdes)
    : group_settings(id, value_type::object, phy), link_speeds(link_speeds), options(options),
      running_serdes_(std::move(running_serdes))
{}

void sfp_phy_settings::make_rows()
{
    // Each bit is tested on its own, so masks add up: 9 (1 + 8) gives the link speed and SerDes
    // rows, and 17 (1 + 16) gives link speed alone, able to show "Auto Negotiate".
    if (options & link_speed_row) {
        link_speed = add<list_setting>("Link Speed", link_speeds, nullptr);
        link_speed->add_edit_listener([this](const core::value& picked) { on_link_speed_changed(picked); });
        rows_.push_back(link_speed);
    }
    if (options & link_mode_row)
        rows_.push_back(add<enum_setting<core::sfp_link_mode>>("Link Mode", value("link_mode")));
    if (options & op_mode_row)
        rows_.push_back(add<enum_setting<core::sfp_op_mode>>("Operation Mode", value("op_mode")));
    if (options & serdes_row) {
        serdes_ = add<enum_setting<core::sfp_serdes_link_speed>>("SerDes Link Speed", value("serdes_link_speed"));
        rows_.push_back(serdes_);
    }
    enabled_ = add<check_box_setting>("Enabled", value("phy_enable"));
    // The "Enabled" box is not in rows_, so it stays editable while off and can be switched on
    // again.
    add_write_conditions(rows_, enabled_, [box = enabled_] { return flag_of(box->value.get()); });
}

QWidget* sfp_phy_settings::init_ui(QWidget* parent)
{
    if (enabled_ == nullptr)
        make_rows();
    auto* made = new settings_page(this, parent);
    margined_page::section* slot = made->add_section();
    auto* card = new card_styled_form(slot);
    card->add_header(QString())->add_setting(enabled_, false);
    card->add_settings(rows_);
    slot->set_form(card);
    return made;
}

void sfp_phy_settings::on_link_speed_changed(const core::value& picked)
{
    if (!picked.is_string())
        return;
    core::value* auto_neg = value("auto_neg");
    core::value* speed = value("link_speed");
    // Picking "Auto Negotiate" stores true here and that same label as the speed; picking another
    // label stores false and that label. Either field may be absent, and the other is still
    // written.
    if (auto_neg != nullptr)
        *auto_neg = picked.get_string() == sfp_auto_negotiate;
    if (speed != nullptr)
        *speed = picked.get_string();
}

std::string sfp_phy_settings::shown_speed()
{
    // The flag wins over the stored text. Without the negotiates bit auto_neg is ignored, and the
    // stored speed is shown as it is.
    if ((options & negotiates) && flag_of(value("auto_neg")))
        return sfp_auto_negotiate;
    const core::value* speed = value("link_speed");
    return speed != nullptr && speed->is_string() ? speed->get_string() : std::string();
}

// The entry of the stored "Auto" names the running rate; choosing it still stores "Auto".
void sfp_phy_settings::show_running_serdes()
{
    // Null when the module has no SerDes row or its widget is not made yet. The cast relies on the
    // list's widget being a combo_box.
    auto* box = serdes_ != nullptr ? static_cast<combo_box*>(serdes_->widget) : nullptr;
    if (box == nullptr)
        return;
    const std::string automatic =
        core::options_of<core::sfp_serdes_link_speed>().label_of(core::sfp_serdes_link_speed::automatic);
    const auto at = std::find(serdes_->options.begin(), serdes_->options.end(), automatic);
    if (at == serdes_->options.end())
        return;
    const std::string running = running_serdes_ ? running_serdes_() : std::string();
    // With the label "Auto" and a running rate R the entry reads "Auto (R)". An empty rate puts
    // the plain label back, so a rate shown earlier does not linger.
    const QString shown = QString::fromStdString(running.empty() ? automatic : automatic + " (" + running + ")");
    // The position in options serves as the item index, so the box must list its items in the same
    // order.
    box->setItemText(static_cast<int>(at - serdes_->options.begin()), shown);
    // Then the longest entry.
    box->size_by(running.empty() ? QString() : shown);
}

void sfp_phy_settings::refresh()
{
    // Set directly, so the listener does not write the fields back.
    if (link_speed != nullptr)
        *link_speed->value = shown_speed();
    show_running_serdes();
    group_settings::refresh();
}

} // namespace zar::zel
