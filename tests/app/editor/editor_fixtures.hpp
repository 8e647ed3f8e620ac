#pragma once

#include "app/application/application.hpp"
#include "app/editor/group_settings.hpp"
#include "app/shell/main_window.hpp"
#include "core/diagnostics/event_level.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "tests/app/support/event_log.hpp"

#include <QMetaType>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>
#include <string>
#include <vector>

namespace zar::test_support {

// A group drawn as a plain widget holding its children's widgets, the way a form holds them.
class test_group : public zel::group_settings {
public:
    explicit test_group(const std::string& id, core::value* value = nullptr, value_type type = value_type::object)
        : group_settings(id, type, value)
    {}

    ui_type get_ui_type() const override { return ui_type::custom; }

    QWidget* init_ui(QWidget* parent) override
    {
        auto* page = new QWidget(parent);
        auto* layout = new QVBoxLayout(page);
        for (const auto& child : children)
            layout->addWidget(child->init(page));
        return page;
    }
};

// The warnings the settings log while it lives. The settings log through the application's event
// manager, so the application is started (and closed again) once for the test program.
class warning_log {
public:
    warning_log()
    {
        start_application_once();
        id_ = zel::application::instance().event_manager()->add_listener(
            [this](const std::string& text, core::event_level level) {
                if (level == core::event_level::warning)
                    lines.push_back(text);
            });
    }
    warning_log(const warning_log&) = delete;
    warning_log& operator=(const warning_log&) = delete;
    ~warning_log() { zel::application::instance().event_manager()->remove_listener(id_); }

    std::vector<std::string> lines;

private:
    int id_;
};

// Equal values of the same kind; a NaN equals a NaN.
inline bool same_value(const core::value& a, const core::value& b)
{
    if (a.is_f64() && b.is_f64() && std::isnan(a.get_f64()) && std::isnan(b.get_f64()))
        return true;
    return a == b;
}

} // namespace zar::test_support

// Tables of cases carry values of the tree.
Q_DECLARE_METATYPE(zar::core::value)
