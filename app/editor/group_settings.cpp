/*
 * Forwards enabling and refreshing down a tree of settings, builds typed children and looks up
 * fields of the bound object. The add helpers hand a new child to the inherited add and return it
 * under its own type. Enabling counts only once the widget exists: until then set_enabled changes
 * nothing and is_enabled answers false.
 */
#include "app/editor/group_settings.hpp"

#include "app/editor/check_box_setting.hpp"
#include "app/editor/numeric_setting.hpp"

#include <QWidget>

namespace zar::zel {

group_settings::group_settings(const std::string& id, value_type type, core::value* value)
    : generic_setting(id, type, value), type_(type)
{}

bool group_settings::is_enabled() const
{
    return widget != nullptr && enabled;
}

void group_settings::set_enabled(bool on)
{
    if (widget == nullptr)
        return;
    for (const auto& child : children) {
        // A child that enables this group must stay usable while the group is off, or the user
        // could not switch it on again.
        if (!child->enables_parent())
            child->set_enabled(on);
    }
    enabled = on;
}

void group_settings::refresh()
{
    for (const auto& child : children) {
        // A child without a widget has nothing to load into; list_setting::refresh, for one, uses
        // its widget untested.
        if (child->widget != nullptr)
            child->refresh();
    }
}

group_settings* group_settings::add_group(std::unique_ptr<group_settings> child)
{
    return static_cast<group_settings*>(add(std::move(child)));
}

check_box_setting* group_settings::add_check_box(const std::string& id)
{
    return add<check_box_setting>(id, nullptr, false);
}

numeric_setting<unsigned char>* group_settings::add_uint8(const std::string& id, core::value* value)
{
    return add<numeric_setting<unsigned char>>(id, value);
}

numeric_setting<unsigned char>* group_settings::add_unbound_uint8(const std::string& id)
{
    return add<numeric_setting<unsigned char>>(id, nullptr);
}

core::value* group_settings::value(const std::string& field)
{
    return generic_setting::value->find(field);
}

bool group_settings::has_value(const std::string& field) const
{
    return generic_setting::value->contains(field);
}

generic_setting* group_settings::find(const std::string& id) const
{
    for (const auto& child : children) {
        if (child->id == id)
            return child.get();
    }
    return nullptr;
}

} // namespace zar::zel
