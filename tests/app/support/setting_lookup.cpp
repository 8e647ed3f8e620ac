#include "tests/app/support/setting_lookup.hpp"

#include <QLineEdit>
#include <deque>

namespace zar::test_support {
namespace {

zar::zel::generic_setting* find_below(zar::zel::generic_setting* from, const std::string& id)
{
    std::deque<zar::zel::generic_setting*> queue;
    for (const auto& child : from->children)
        queue.push_back(child.get());
    while (!queue.empty()) {
        zar::zel::generic_setting* node = queue.front();
        queue.pop_front();
        if (node->id == id)
            return node;
        for (const auto& child : node->children)
            queue.push_back(child.get());
    }
    return nullptr;
}

} // namespace

zar::zel::generic_setting* find_setting(zar::zel::generic_setting* root, std::initializer_list<std::string> path)
{
    zar::zel::generic_setting* node = root;
    for (const std::string& id : path) {
        if (node == nullptr)
            return nullptr;
        node = find_below(node, id);
    }
    return node;
}

QStringList child_ids(const zar::zel::generic_setting& node)
{
    QStringList ids;
    for (const auto& child : node.children)
        ids << QString::fromStdString(child->id);
    return ids;
}

QLineEdit* line_edit_of(QWidget* widget)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit;
    return widget->findChild<QLineEdit*>();
}

} // namespace zar::test_support
