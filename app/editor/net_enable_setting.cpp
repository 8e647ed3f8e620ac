/*
 * Ties a check box to one network's bit in an enable word. A click writes the bit through set and
 * then reports the edit; refresh reads the bit back into the box.
 */
#include "app/editor/net_enable_setting.hpp"

#include <QCheckBox>
#include <QSignalBlocker>

namespace zar::zel {

net_enable_setting::net_enable_setting(core::cm_net net, const core::net_enables::word& word)
    : generic_setting("Network Enable", value_type::unsigned_integer, word.node), net(net), word(word)
{}

QWidget* net_enable_setting::init_ui(QWidget* parent)
{
    auto* box = new QCheckBox(parent);
    QObject::connect(box, &QCheckBox::stateChanged, box, [this](int state) {
        set(state == Qt::Checked);
        // Comes after the bit is written, so whoever reacts to the edit reads the new state.
        edited();
    });
    return box;
}

void net_enable_setting::refresh()
{
    // Loading the box writes nothing back; whoever refreshes notifies afterwards.
    auto* box = static_cast<QCheckBox*>(widget);
    // Without the blocker, a box that changes here would run the handler above and report an edit
    // the user never made.
    const QSignalBlocker blocker(box);
    box->setChecked(get());
}

bool net_enable_setting::get() const
{
    return word.get(net);
}

void net_enable_setting::set(bool on)
{
    word.set(net, on);
}

} // namespace zar::zel
