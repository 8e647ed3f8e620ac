#pragma once

#include "app/editor/group_settings.hpp"

namespace zar::zel {

// The "Performance Tests" page: the blast and latency test switches the model has.
class performance_tests : public group_settings {
public:
    struct fields {
        core::value* blast = nullptr;
        core::value* latency = nullptr;
    };

    explicit performance_tests(const fields& values);

    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;

    core::value* blast;
    core::value* latency;
};

} // namespace zar::zel
