#pragma once

#include "app/editor/generic_setting.hpp"

#include <QString>
#include <string>

class QObject;
class QValidator;

namespace zar::zel {

// A text field for an address that stores the typed text completed to a whole address.
class address_setting : public generic_setting {
public:
    address_setting(const std::string& id, core::value* value);

    value_type get_value_type() const override { return value_type::string; }
    ui_type get_ui_type() const override { return ui_type::line_edit; }
    QWidget* init_ui(QWidget* parent) override;
    void refresh() override;

protected:
    virtual QValidator* make_validator(QObject* parent) const = 0;
    // The whole address that the typed text stands for.
    virtual QString complete(const QString& text) const = 0;
};

} // namespace zar::zel
