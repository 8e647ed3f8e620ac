#pragma once

#include "app/pages/settings_page.hpp"
#include "app/widgets/collapsible_section.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/network/cm_net.hpp"
#include "core/network/net_enables.hpp"
#include "core/value/value.hpp"

#include <QList>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace zar::test_support {

// A model's selectable-network page over its own tree, with the networks of its forms in container
// order. The model's test makes the node and names its networks over `enables`, as its page does.
template <class Switch>
struct shown_switch {
    shown_switch(core::value made, std::vector<core::cm_net> forms) : tree(std::move(made)), networks(std::move(forms))
    {}

    void show()
    {
        if (!page)
            page.reset(static_cast<zel::settings_page*>(node->init(nullptr)));
        page->refresh();
    }
    void set_bits(const QList<bool>& on)
    {
        for (std::size_t i = 0; i < networks.size(); ++i)
            enables.set(networks[i], on[static_cast<int>(i)]);
    }
    QList<bool> bits() const
    {
        QList<bool> on;
        for (const core::cm_net net : networks)
            on << enables.get(net);
        return on;
    }
    QList<bool> open_blocks() const
    {
        QList<bool> open;
        for (auto* block : node->blocks)
            open << block->is_expanded();
        return open;
    }
    zel::combo_box* list() const { return static_cast<zel::combo_box*>(node->switch_list->widget); }

    core::value tree;
    std::vector<core::cm_net> networks;
    core::net_enables enables;
    std::unique_ptr<Switch> node;
    std::unique_ptr<zel::settings_page> page;
};

} // namespace zar::test_support
