/*
 * Draws a card with the switch list and one collapsible block per kind, and keeps blocks, forms
 * and enable bits in step with the list. Kinds own consecutive runs of containers, so
 * first_container and kind_of translate between the two by adding up counts. A choice takes two
 * paths: enable_networks_of writes the bits, and show_choice opens the block and brings the boxes
 * up to date. The containers must exist before add_rules runs, and name_networks must come before
 * init_ui, because an untitled block reads its container's id while being drawn.
 */
#include "app/network_switches/selectable_network_switch.hpp"

#include "app/editor/net_enable_setting.hpp"
#include "app/forms/card_styled_form.hpp"
#include "app/forms/form_row.hpp"
#include "app/forms/generic_form.hpp"
#include "app/networks/network_form.hpp"
#include "app/pages/settings_page.hpp"
#include "app/widgets/collapsible_section.hpp"
#include "core/network/net_enables.hpp"

#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace zar::zel {

selectable_network_switch::selectable_network_switch(const std::string& id, core::value* switch_value,
                                                     std::vector<kind> kinds, block_placement placement)
    : group_settings(id, value_type::none, nullptr), switch_value(switch_value), kinds_(std::move(kinds)),
      placement_(placement)
{}

selectable_network_switch::~selectable_network_switch() = default;

QWidget* selectable_network_switch::init_ui(QWidget* parent)
{
    auto* made = new settings_page(this, parent);
    margined_page::section* slot = made->add_section();
    auto* card = new card_styled_form(slot);
    card->add_setting(switch_list);
    form* host = card;
    if (placement_ == block_placement::nested_form) {
        host = new generic_form(card);
        card->add_row()->set_widget(host);
    }
    // Emptied first, so that after a second drawing index k still means the block of kind k and no
    // earlier pointer remains.
    blocks.clear();
    for (std::size_t k = 0; k < kinds_.size(); ++k) {
        collapsible_section* block = make_block(k, host);
        host->add_row()->set_widget(block);
        blocks.push_back(block);
    }
    slot->set_form(card);
    return made;
}

void selectable_network_switch::name_networks(const std::vector<core::cm_net>& networks, core::net_enables* ne)
{
    const bool with_bits = ne != nullptr && ne->word_count() > 0;
    // The shorter list sets the limit; a surplus network or container is passed over.
    for (std::size_t i = 0; i < std::min(networks.size(), containers.size()); ++i) {
        containers[i]->id = core::cm_net_name(networks[i]);
        if (with_bits)
            containers[i]->add_network_enable(ne, networks[i]);
    }
}

void selectable_network_switch::add_rules()
{
    for (std::size_t i = 0; i < containers.size(); ++i) {
        const std::string& label = kinds_[kind_of(i)].label;
        generic_setting* list = switch_list;
        // Both pointer and label are captured as copies, since the condition is evaluated long
        // after this loop has ended. Containers of one kind share a label, so they become writable
        // together.
        containers[i]->add_write_condition(list, [list, label] { return holds_text(list, label.c_str()); });
    }
    // Only the user's choice switches networks; showing the page or loading settings leaves the
    // stored bits as they are, even where they disagree with the stored switch.
    switch_list->add_edit_listener([this](const core::value& chosen) { enable_networks_of(chosen); });
    switch_list->add_listener([this](const core::value& chosen) { show_choice(chosen); });
}

std::optional<std::size_t> selectable_network_switch::kind_named(const core::value& chosen) const
{
    const auto found = std::find_if(kinds_.begin(), kinds_.end(), [&chosen](const kind& k) {
        // The type test comes first, so get_string is called only on a string; a null or numeric
        // value matches no kind.
        return chosen.is_string() && chosen.get_string() == k.label;
    });
    if (found == kinds_.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - kinds_.begin());
}

void selectable_network_switch::enable_networks_of(const core::value& chosen)
{
    const auto chosen_kind = kind_named(chosen);
    // A value that names no kind leaves the bits as they are instead of switching everything off.
    if (!chosen_kind)
        return;
    for (std::size_t i = 0; i < containers.size(); ++i) {
        // With two kinds of two containers and the second chosen, containers 0 and 1 are set to
        // false, 2 and 3 to true.
        if (containers[i]->network_enable != nullptr)
            containers[i]->network_enable->set(kind_of(i) == *chosen_kind);
    }
}

void selectable_network_switch::show_choice(const core::value& chosen)
{
    if (const auto chosen_kind = kind_named(chosen)) {
        // Before the page is drawn blocks is empty and this loop does nothing; the bits below are
        // still announced.
        for (std::size_t k = 0; k < blocks.size(); ++k) {
            if (k == *chosen_kind)
                blocks[k]->expand();
            else
                blocks[k]->collapse();
        }
    }
    // The boxes show the bits, and their listeners settle the forms they switch.
    for (network_settings* container : containers) {
        net_enable_setting* box = container->network_enable;
        if (box == nullptr)
            continue;
        // Only a drawn box can be refreshed, but notify goes out either way, so the forms follow
        // their bit without a widget too.
        if (box->widget != nullptr)
            box->refresh();
        box->notify();
    }
    if (switch_list->widget != nullptr)
        switch_list->refresh();
}

collapsible_section* selectable_network_switch::make_block(std::size_t kind_index, QWidget* parent)
{
    const kind& k = kinds_[kind_index];
    const std::size_t first = first_container(kind_index);
    const std::string& title = k.title.empty() ? containers[first]->id : k.title;
    auto* block = new collapsible_section(
        QString::fromStdString(title),
        [this, first, count = k.containers](QWidget* host) {
            auto* content = new QWidget(host);
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(0, 0, 0, 0);
            for (std::size_t i = first; i < first + count; ++i)
                column->addWidget(containers[i]->init(content));
            return content;
        },
        parent);
    // Every form exists from the start, so the rules reach them before a block is first opened.
    block->build_content();
    return block;
}

std::size_t selectable_network_switch::kind_of(std::size_t container) const
{
    std::size_t end = 0;
    for (std::size_t k = 0; k < kinds_.size(); ++k) {
        // The running end is one past the kind's last container. With counts 2 and 2, container 2
        // is not below 2 but is below 4, so it belongs to kind 1.
        end += kinds_[k].containers;
        if (container < end)
            return k;
    }
    // A container beyond the declared counts falls to the last kind; this relies on there being at
    // least one kind.
    return kinds_.size() - 1;
}

std::size_t selectable_network_switch::first_container(std::size_t kind_index) const
{
    std::size_t first = 0;
    // Kind 0 starts at 0; with counts 2 and 2, kind 1 starts at 2.
    for (std::size_t k = 0; k < kind_index; ++k)
        first += kinds_[k].containers;
    return first;
}

} // namespace zar::zel
