#pragma once

#include "app/editor/generic_setting.hpp"

#include <memory>
#include <string>
#include <utility>

namespace zar::zel {

class check_box_setting;
template <typename T>
class numeric_setting;

// A node whose widget is a whole page or form; it keeps its own enabled state and passes enabling
// and refreshing on to its children.
class group_settings : public generic_setting {
public:
    group_settings(const std::string& id, value_type type, core::value* value);

    value_type get_value_type() const override { return type_; }
    bool is_enabled() const override;
    // Leaves the children that switch this group on and off alone.
    void set_enabled(bool on) override;
    void refresh() override;

    using generic_setting::add;

    template <typename T, typename... Args>
    T* add(Args&&... args)
    {
        return static_cast<T*>(add(std::make_unique<T>(std::forward<Args>(args)...)));
    }

    group_settings* add_group(std::unique_ptr<group_settings> child);
    check_box_setting* add_check_box(const std::string& id);
    numeric_setting<unsigned char>* add_uint8(const std::string& id, core::value* value);
    numeric_setting<unsigned char>* add_unbound_uint8(const std::string& id);

    // The member `field` of this node's object value; null when absent. It hides the member `value`,
    // which a group reaches as generic_setting::value.
    core::value* value(const std::string& field);
    bool has_value(const std::string& field) const;
    // The first child with this id.
    generic_setting* find(const std::string& id) const;

    bool enabled = true;

private:
    value_type type_;
};

} // namespace zar::zel
