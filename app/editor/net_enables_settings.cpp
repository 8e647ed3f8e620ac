/*
 * Shows the networks' enable bits as check boxes and passes changes on to the matching network
 * forms. A click runs toggled, which first has release_partner ask about an enabled network on the
 * same pin, then writes the bit and tells the form. set_network_enabled writes a bit without any
 * question. Code that sets a box blocks its signals, since they would run toggled again. Forms and
 * shared pins take part only once they are registered.
 */
#include "app/editor/net_enables_settings.hpp"

#include "app/dialogs/dialog_provider.hpp"
#include "app/editor/check_box_setting.hpp"
#include "app/editor/net_enable_setting.hpp"
#include "app/pages/settings_page.hpp"
#include "app/widgets/fonts.hpp"
#include "core/network/net_enables.hpp"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace zar::zel {
namespace {

const char* const title = "Network Enables";
const char* const enable_on_boot_title = "Enable On Boot";
constexpr int separator_width = 2;

QString question_text(core::cm_net net, core::cm_net partner)
{
    return "Enabling " + short_network_name(net) + " will disable " + short_network_name(partner) +
           "\n\nThese networks share a physical pin and cannot be active simultaneously. Do you want to continue?";
}

QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(separator_width);
    return line;
}

// The text sits in a label of its own beside the box, as plain text so that no name is read as
// markup; the stretch keeps both at the left.
QWidget* network_line(QWidget* parent, QWidget* box, const QString& text)
{
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(text, line);
    label->setTextFormat(Qt::PlainText);
    label->setFont(label_font(false));
    layout->addWidget(box);
    layout->addWidget(label);
    layout->addStretch();
    return line;
}

} // namespace

QString short_network_name(core::cm_net net)
{
    // Only the matching part of a name is replaced; names without it come back unchanged.
    return QString::fromUtf8(core::cm_net_name(net)).replace("ISO9141/KeyWord 2000/K-Line", "ISO9141");
}

net_enables_settings::net_enables_settings(const std::vector<core::cm_net>& networks, core::net_enables* ne,
                                           core::value* enable_on_boot)
    : generic_setting(title, value_type::none, nullptr), net_enables(ne), networks(networks),
      enable_on_boot(enable_on_boot)
{
    // Without a bound value the pointer stays null, and init_ui and refresh both leave the box
    // out.
    if (enable_on_boot != nullptr)
        enable_on_boot_box = static_cast<check_box_setting*>(
            add(std::make_unique<check_box_setting>(enable_on_boot_title, enable_on_boot)));
}

QWidget* net_enables_settings::init_ui(QWidget* parent)
{
    auto* made = new settings_page(this, parent);
    // Kept as the parent of the question dialog and to notice when the page is destroyed while the
    // dialog is open.
    page_ = made;
    margined_page::section* slot = made->add_section();
    auto* group = new QGroupBox(title, slot);
    group->setFont(title_font());
    auto* column = new QVBoxLayout(group);
    if (enable_on_boot_box != nullptr) {
        column->addWidget(network_line(group, enable_on_boot_box->init(group), enable_on_boot_title));
        column->addWidget(separator(group));
    }
    // Entries from an earlier build of the page would point to that page's boxes.
    boxes.clear();
    for (const core::cm_net net : networks) {
        auto* box = new QCheckBox(group);
        column->addWidget(network_line(group, box, QString::fromUtf8(core::cm_net_name(net))));
        boxes.push_back({box, net});
        QObject::connect(box, &QCheckBox::stateChanged, box,
                         [this, net, box](int state) { toggled(net, box, state == Qt::Checked); });
    }
    slot->set_form(group);
    return made;
}

void net_enables_settings::refresh()
{
    // Showing the bits changes none of them and asks nothing.
    for (const network_box& entry : boxes) {
        // With signals on, a box that turns on would go through toggled and could open the
        // shared-pin question during a mere load.
        const QSignalBlocker blocker(entry.box);
        entry.box->setChecked(net_enables->get(entry.net));
    }
    if (enable_on_boot_box != nullptr)
        enable_on_boot_box->refresh();
}

void net_enables_settings::register_network_enable(core::cm_net net, net_enable_setting* s)
{
    // A second registration for the same network replaces the first.
    network_enables[net] = s;
}

void net_enables_settings::add_shared_pin(core::cm_net kline, core::cm_net lin)
{
    // The order within a pair does not matter to release_partner, which looks for the network on
    // both sides.
    shared_pins.emplace_back(kline, lin);
}

void net_enables_settings::set_network_enabled(core::cm_net net, bool on)
{
    // The partner on a shared pin is neither asked about nor switched off here; that happens only
    // on the way through toggled.
    if (net_enables->get(net) == on)
        return;
    net_enables->set(net, on);
    set_box(net, on);
    update_form(net, true);
}

void net_enables_settings::toggled(core::cm_net net, QCheckBox* box, bool checked)
{
    // The device's view, and these settings with it, can go while the question is open.
    const QPointer<QCheckBox> alive(box);
    // The partner is released before this network's bit is written, so a refusal leaves both bits
    // as they were.
    if (checked && !release_partner(net)) {
        // False can mean that the user declined or that the page is gone; in the second case
        // neither the box nor this object may be touched.
        if (alive.isNull())
            return;
        // The bit was never set, so taking the tick back must not count as switching the network
        // off.
        const QSignalBlocker blocker(box);
        box->setChecked(false);
        return;
    }
    net_enables->set(net, checked);
    update_form(net, false);
}

bool net_enables_settings::release_partner(core::cm_net net)
{
    for (const auto& [kline, lin] : shared_pins) {
        if (kline != net && lin != net)
            continue;
        // For the pair (a, b), asking for b gives a as the partner, and asking for a gives b.
        const core::cm_net partner = kline == net ? lin : kline;
        // A partner that is already off needs no question; the search goes on to the next pair.
        if (partner == core::cm_net::none || !net_enables->get(partner))
            continue;
        const QPointer<QWidget> alive(page_);
        // The question runs first, so the test after it sees whether the page was destroyed
        // meanwhile; members are used again only if it still exists.
        if (!dialogs().question(page_, "Enabling " + short_network_name(net), question_text(net, partner)) ||
            alive.isNull())
            return false;
        // Read again because the bit may have changed while the question was open.
        if (net_enables->get(partner)) {
            net_enables->set(partner, false);
            set_box(partner, false);
            update_form(partner, true);
        }
        return true;
    }
    return true;
}

void net_enables_settings::set_box(core::cm_net net, bool on)
{
    const auto found =
        std::find_if(boxes.begin(), boxes.end(), [net](const network_box& entry) { return entry.net == net; });
    // A network that has no box on this page, or a page not yet built, leaves nothing to show.
    if (found == boxes.end())
        return;
    const QSignalBlocker blocker(found->box);
    found->box->setChecked(on);
}

void net_enables_settings::update_form(core::cm_net net, bool reload)
{
    const auto found = network_enables.find(net);
    if (found == network_enables.end())
        return;
    net_enable_setting* s = found->second;
    // A form whose box has not been built is not reloaded, but its listeners are still notified
    // below, as writing the bit notifies nobody.
    if (reload && s->widget != nullptr)
        s->refresh();
    s->notify();
}

} // namespace zar::zel
