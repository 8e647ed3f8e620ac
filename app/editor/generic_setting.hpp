#pragma once

#include "app/editor/field_limit.hpp"
#include "core/value/value.hpp"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace zar::zel {

// One node of a settings page: bound by field name to a node of the device's cached value tree (or
// owning a private value that never reaches the device), with the listeners and write conditions that
// carry the form logic.
class generic_setting {
public:
    enum class value_type { integer, unsigned_integer, f64, boolean, string, array, object, none };
    enum class ui_type {
        custom = 0,
        labelled_custom = 1,
        combo_box = 2,
        line_edit = 3,
        check_box = 4,
        spin_box = 5,
        section = 7,
        device = 8,
    };
    using listener = std::function<void(const core::value&)>;
    using condition = std::function<bool()>;
    using value_pointer = std::unique_ptr<core::value, std::function<void(core::value*)>>;

    // A null value makes a private one of the given type.
    generic_setting(const std::string& id, value_type type, core::value* value);
    generic_setting(const generic_setting&) = delete;
    generic_setting& operator=(const generic_setting&) = delete;
    virtual ~generic_setting();

    virtual void set_enables_parent(bool on);
    virtual bool enables_parent() const;
    virtual bool is_enabled() const;
    virtual void set_enabled(bool on);
    // Replaces the widget by a fresh one in the same place of its parent's layout.
    virtual void rebuild();
    virtual value_type get_value_type() const = 0;
    virtual ui_type get_ui_type() const = 0;
    virtual QWidget* init(QWidget* parent);
    virtual QWidget* init_ui(QWidget* parent) = 0;
    // Reloads the widget from the value; never writes the value back.
    virtual void refresh() = 0;
    // The limits this node's form puts on numbers of the tree, whether or not its widgets are built
    // yet: a node whose rows come only with its widgets names its rows' limits here. The check of an
    // imported file judges every number it changes by them.
    virtual std::vector<field_limit> limits() const;

    // Every widget edit goes through here; ignored while the node's own refresh loads its widget.
    void set_value(const core::value& v);
    // Listeners, then this node's enabled state, then the children, depth first.
    void notify();
    void add_listener(listener f);
    // Runs only after an edit of this node (before its listeners), never when a page is shown,
    // refreshed or notified again: the place for rules that change other stored values, so that
    // showing a page never changes the settings.
    void add_edit_listener(listener f);
    void add_write_condition(generic_setting* source, const condition& cond);
    generic_setting* add(std::unique_ptr<generic_setting> child);

    generic_setting* parent = nullptr;
    std::list<std::unique_ptr<generic_setting>> children;
    std::list<listener> listeners;
    std::list<listener> edit_listeners;
    std::list<condition> write_conditions;
    value_pointer value;
    QWidget* widget = nullptr;
    QWidget* label = nullptr;
    std::string id;
    std::string description;
    std::string tooltip;

protected:
    // Marks the node as loading its widget for the guard's lifetime, so the widget's change signals
    // write nothing back.
    class loading_guard {
    public:
        explicit loading_guard(generic_setting& s) : setting_(s), was_loading_(s.loading_) { s.loading_ = true; }
        loading_guard(const loading_guard&) = delete;
        loading_guard& operator=(const loading_guard&) = delete;
        ~loading_guard() { setting_.loading_ = was_loading_; }

    private:
        generic_setting& setting_;
        bool was_loading_;
    };

    // The value was edited: the edit listeners, then notify().
    void edited();

    // A value of a kind the widget cannot show: the widget shows `shown` and the log says so.
    void warn_wrong_kind(const char* shown) const;
    // The value as a number to show; 0 and a warning when it has no such reading (a text, a negative
    // number for the unsigned one).
    std::uint64_t value_as_unsigned() const;
    double value_as_double() const;

private:
    // Whether its parent and every write condition let the node be enabled.
    bool may_enable() const;

    bool enables_parent_ = false;
    bool loading_ = false;
};

// Shows values loaded into the tree behind a page (a read, defaults, an import): every drawn widget
// reloads and every enabled state is settled again, as on a freshly built page. Writes nothing.
void show_loaded(generic_setting& root);

void add_write_conditions(const std::vector<generic_setting*>& targets, generic_setting* source,
                          const generic_setting::condition& cond);

} // namespace zar::zel
