/*
 * Keeps widgets, stored values and enabled states in step across a tree of nodes. An edit enters
 * through set_value, is copied into the bound value, runs the edit listeners and then notify,
 * which runs the plain listeners, settles the node's enabled state and descends to its children.
 * Write conditions listen to their source node, so a change in one place can switch another on or
 * off. Loading runs the other way, through refresh, with a loading_guard making set_value do
 * nothing.
 */
#include "app/editor/generic_setting.hpp"

#include "app/application/application.hpp"
#include "core/diagnostics/event_level.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/value/value_conversions.hpp"

#include <QLayout>
#include <QWidget>

namespace zar::zel {
namespace {

// Gives a zero, false or empty value of the matching kind, owned by the caller. The kind none
// gives null, which is why edited and notify test the value first.
core::value* private_value(generic_setting::value_type type)
{
    using type_t = generic_setting::value_type;
    switch (type) {
    case type_t::integer:
        return new core::value(std::int64_t{0});
    case type_t::unsigned_integer:
        return new core::value(std::uint64_t{0});
    case type_t::f64:
        return new core::value(0.0);
    case type_t::boolean:
        return new core::value(false);
    case type_t::string:
        return new core::value("");
    case type_t::array: {
        auto* v = new core::value;
        v->set_array(core::value::array_type{});
        return v;
    }
    case type_t::object:
        return new core::value(core::value::object_type{});
    case type_t::none:
        break;
    }
    return nullptr;
}

// The deleter records ownership: a bound value belongs to the tree and gets a deleter that does
// nothing, so the tree must outlive the node's use of it, while a private value is deleted with
// the node.
generic_setting::value_pointer bind_or_create(generic_setting::value_type type, core::value* bound)
{
    if (bound != nullptr)
        return {bound, [](core::value*) {}};
    return {private_value(type), [](core::value* v) { delete v; }};
}

void copy_geometry(const QWidget& from, QWidget& to)
{
    to.setMinimumSize(from.minimumSize());
    to.setMaximumSize(from.maximumSize());
    to.setSizePolicy(from.sizePolicy());
    to.resize(from.size());
    to.setObjectName(from.objectName());
}

} // namespace

generic_setting::generic_setting(const std::string& id, value_type type, core::value* value)
    : value(bind_or_create(type, value)), id(id)
{}

generic_setting::~generic_setting() = default;

void generic_setting::set_enables_parent(bool on)
{
    enables_parent_ = on;
}

bool generic_setting::enables_parent() const
{
    return enables_parent_;
}

// A node whose widget is not built counts as disabled. Qt also reports a widget as disabled while
// an ancestor widget is.
bool generic_setting::is_enabled() const
{
    return widget != nullptr && widget->isEnabled();
}

void generic_setting::set_enabled(bool on)
{
    if (widget != nullptr)
        widget->setEnabled(on);
    if (label != nullptr)
        label->setEnabled(on);
}

void generic_setting::rebuild()
{
    if (widget == nullptr)
        return;
    QWidget* parent_widget = widget->parentWidget();
    QLayout* layout = parent_widget != nullptr ? parent_widget->layout() : nullptr;
    // Only a widget held directly by its parent's layout can be replaced; otherwise the old one
    // stays.
    if (layout == nullptr || layout->indexOf(widget) < 0)
        return;
    QWidget* old_widget = widget;
    QWidget* fresh = init_ui(parent_widget);
    copy_geometry(*old_widget, *fresh);
    // replaceWidget hands back the old layout item, which the caller must delete; the old widget
    // itself is not deleted with it.
    delete layout->replaceWidget(old_widget, fresh);
    old_widget->setParent(nullptr);
    // Deletion is deferred because a rebuild may be running inside one of the old widget's own
    // signals.
    old_widget->deleteLater();
    widget = fresh;
}

std::vector<field_limit> generic_setting::limits() const
{
    return {};
}

QWidget* generic_setting::init(QWidget* parent)
{
    widget = init_ui(parent);
    return widget;
}

void generic_setting::set_value(const core::value& v)
{
    if (loading_)
        return;
    *value = v;
    edited();
}

void generic_setting::edited()
{
    // Edit listeners go first, so the other values they change are in place before listeners and
    // conditions look at them.
    if (value != nullptr) {
        for (const listener& f : edit_listeners)
            f(*value);
    }
    notify();
}

void generic_setting::notify()
{
    // A node without a value takes no listeners.
    if (value != nullptr) {
        for (const listener& f : listeners)
            f(*value);
    }
    const bool enable = may_enable();
    if (widget != nullptr && enable != is_enabled())
        set_enabled(enable);
    for (const auto& child : children) {
        // A child that enables its parent is passed over, as its own state does not depend on the
        // parent's.
        if (!child->enables_parent())
            child->notify();
    }
}

void generic_setting::add_listener(listener f)
{
    listeners.push_back(std::move(f));
}

void generic_setting::add_edit_listener(listener f)
{
    edit_listeners.push_back(std::move(f));
}

// Stores the condition for may_enable and also subscribes to the source, so the node reacts when
// the source notifies. The listener keeps a plain pointer to this node, which must therefore live
// as long as the source can notify.
void generic_setting::add_write_condition(generic_setting* source, const condition& cond)
{
    write_conditions.push_back(cond);
    source->add_listener([this, cond](const core::value&) {
        if (widget == nullptr)
            return;
        const bool holds = cond();
        // Only when the node would come on: two nodes whose conditions name each other would
        // otherwise wake each other for ever while their parent keeps both off.
        if (holds && !is_enabled() && may_enable())
            notify();
        else if (!holds && is_enabled())
            set_enabled(false);
    });
    // The node's own switch stays usable while the node is off.
    if (source->parent == this)
        source->set_enables_parent(true);
}

// The parent must be enabled unless it has no widget or this node is its switch; then every
// condition must hold, and the first that fails ends the check. A disabled parent thus blocks an
// ordinary child even if its conditions hold.
bool generic_setting::may_enable() const
{
    const bool allowed = parent == nullptr || parent->widget == nullptr || enables_parent() || parent->is_enabled();
    bool enable = allowed;
    for (auto it = write_conditions.begin(); enable && it != write_conditions.end(); ++it)
        enable = (*it)();
    return enable;
}

// The node takes ownership; the returned pointer is only for access and stays valid while the
// child remains in the list.
generic_setting* generic_setting::add(std::unique_ptr<generic_setting> child)
{
    child->parent = this;
    children.push_back(std::move(child));
    return children.back().get();
}

void generic_setting::warn_wrong_kind(const char* shown) const
{
    core::event_manager* events = application::instance().event_manager();
    if (events == nullptr)
        return;
    events->log("Setting \"" + id + "\" holds a value of the wrong kind and shows " + shown + " instead.",
                core::event_level::warning);
}

// The fallback to 0 affects only what is shown; the stored value is not changed.
std::uint64_t generic_setting::value_as_unsigned() const
{
    if (core::is_uint64_convertible(*value))
        return core::to_uint64(*value);
    warn_wrong_kind("0");
    return 0;
}

double generic_setting::value_as_double() const
{
    try {
        return core::to_double(*value);
    } catch (const core::value_conversion_exception&) {
        warn_wrong_kind("0");
        return 0.0;
    }
}

// Refreshing comes first so that listeners and conditions run against widgets already showing the
// new values.
void show_loaded(generic_setting& root)
{
    root.refresh();
    root.notify();
}

// Null targets are skipped, so a list may include forms whose field is absent. The source is not
// tested and must not be null when there is a target.
void add_write_conditions(const std::vector<generic_setting*>& targets, generic_setting* source,
                          const generic_setting::condition& cond)
{
    for (generic_setting* target : targets) {
        if (target != nullptr)
            target->add_write_condition(source, cond);
    }
}

} // namespace zar::zel
