/*
 * Finds nodes in a setting tree by id and checks a candidate value against the limits a node
 * declares. A path is followed one id at a time, each step a breadth-first search below the node
 * found before. The range check walks dotted member paths inside the candidate and reports the
 * first number out of range.
 */
#include "tests/app/support/setting_lookup.hpp"

#include "core/value/number_range.hpp"

#include <QLineEdit>
#include <algorithm>
#include <deque>

namespace zar::test_support {
namespace {

// The member at a dotted path of keys below `v`, `v` itself for an empty path; null when missing.
const zar::core::value* member_at(const zar::core::value& v, const std::string& path)
{
    const zar::core::value* node = &v;
    std::size_t begin = 0;
    while (node != nullptr && begin < path.size()) {
        // Without a further dot the end of the path closes the key. For "a.b" the first turn takes
        // "a" and moves begin to 2, the second takes "b" and moves it to 4, past the end, which
        // stops the loop.
        const std::size_t dot = std::min(path.find('.', begin), path.size());
        node = node->is_object() ? node->find(path.substr(begin, dot - begin)) : nullptr;
        begin = dot + 1;
    }
    return node;
}

zar::zel::generic_setting* find_below(zar::zel::generic_setting* from, const std::string& id)
{
    // A first-in, first-out queue visits a whole level before the next, so a nearer node wins over
    // a deeper one with the same id. The starting node itself is never a match.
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
    // An empty path returns the root itself, which may be null.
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

std::optional<std::string> refusal(const zar::zel::generic_setting& node, const zar::core::value& candidate)
{
    for (const zar::zel::field_limit& limit : node.limits()) {
        // Compared by address: a limit counts only when it is put on this node's own value object,
        // not on another one with equal content.
        if (limit.field != node.value.get())
            continue;
        const zar::core::value* member = member_at(candidate, limit.member);
        // A member the candidate lacks breaks no limit, so an incomplete candidate is judged by
        // what it holds.
        if (member == nullptr)
            continue;
        if (auto why = zar::core::outside_range(*member, limit.range))
            return why;
    }
    return std::nullopt;
}

} // namespace zar::test_support
