#pragma once

#include "app/editor/enum_setting.hpp"
#include "app/editor/group_settings.hpp"
#include "app/editor/network_settings.hpp"
#include "core/network/cm_net.hpp"
#include "core/options/option_table.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zar::core {
struct net_enables;
}

namespace zar::zel {

class collapsible_section;
class form;

// A page for a group of networks usable one bus kind at a time: the "Network Switch" list over the
// model's selectable-network field, and one collapsible block per kind holding the forms of that
// kind's networks. Choosing a kind opens its block, closes the others, leaves only its forms usable
// and switches its networks on and every other network of the page off. Showing the page opens the
// stored kind's block but switches no network: only the user's choice does.
//
// A model's page derives from it and only gives its kinds, its containers and its option table.
class selectable_network_switch : public group_settings {
public:
    // One bus kind: the switch label that selects it, its block's title (empty: the id of its first
    // container when the page is drawn) and how many of the containers, in order, are its own.
    struct kind {
        std::string label;
        std::string title;
        std::size_t containers;
    };
    // Where the blocks go: as rows of the page's card, or as rows of one nested form in it.
    enum class block_placement { card_rows, nested_form };

    ~selectable_network_switch() override;

    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;

    // For the model page, before the page is drawn: names container i after networks[i] and, when
    // `ne` has a word, gives it that network's enable bit.
    void name_networks(const std::vector<core::cm_net>& networks, core::net_enables* ne);

    core::value* switch_value;
    // Parallel to `containers`; null where the model lacks the record.
    std::vector<core::value*> network_values;
    // One per kind; empty until drawn.
    std::vector<collapsible_section*> blocks;
    std::vector<network_settings*> containers;
    generic_setting* switch_list = nullptr;

protected:
    selectable_network_switch(const std::string& id, core::value* switch_value, std::vector<kind> kinds,
                              block_placement placement);

    // The containers come first, in the order of the kinds; a null record edits a private value.
    template <typename T>
    void add_container(const std::string& id, core::value* record)
    {
        network_values.push_back(record);
        containers.push_back(add<T>(id, record));
    }

    // Last: the list over the switch field, with the rules that tie the containers to it.
    template <core::option_enum E>
    void add_switch_list()
    {
        switch_list = add<enum_setting<E>>("Network Switch", switch_value);
        add_rules();
    }

private:
    void add_rules();
    // The kind whose label `chosen` holds; none for "N/A" or a label the page does not offer.
    std::optional<std::size_t> kind_named(const core::value& chosen) const;
    // The user's choice: the chosen kind's networks on, every other network of the page off.
    void enable_networks_of(const core::value& chosen);
    // Opens the chosen kind's block, closes the others, and shows the bits as they stand.
    void show_choice(const core::value& chosen);
    collapsible_section* make_block(std::size_t kind_index, QWidget* parent);
    // The index of the kind that owns container i.
    std::size_t kind_of(std::size_t container) const;
    std::size_t first_container(std::size_t kind_index) const;

    std::vector<kind> kinds_;
    block_placement placement_;
};

} // namespace zar::zel
