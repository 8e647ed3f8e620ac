#pragma once

#include "app/editor/generic_setting.hpp"

#include <QStringList>
#include <initializer_list>
#include <optional>
#include <string>

class QLineEdit;
class QWidget;

namespace zar::test_support {

// Follows the ids down the setting tree: each one names the first node with that id below the one
// before it (at any depth, nearest levels first). Null when a step is not found.
zar::zel::generic_setting* find_setting(zar::zel::generic_setting* root, std::initializer_list<std::string> path);

// The widget of the setting at the path, cast to W; null when the setting or its widget is missing.
template <typename W>
W* find_widget(zar::zel::generic_setting* root, std::initializer_list<std::string> path)
{
    zar::zel::generic_setting* found = find_setting(root, path);
    return found != nullptr ? dynamic_cast<W*>(found->widget) : nullptr;
}

// The widget itself when it is a text field, else the first text field inside it; null when none.
QLineEdit* line_edit_of(QWidget* widget);

// The ids of the node's children, in order.
QStringList child_ids(const zar::zel::generic_setting& node);

// Why `node` would not take `candidate` in place of its value: the first number beyond one of the
// limits its form puts on its own value, such as "300 is outside 0 to 255"; nothing when it would.
std::optional<std::string> refusal(const zar::zel::generic_setting& node, const zar::core::value& candidate);

} // namespace zar::test_support
