/*
 * Ties a check box to a stored bool or 0/1 number, applying the optional negation both on writing
 * and on loading so that the two directions agree.
 */
#include "app/editor/check_box_setting.hpp"

#include "core/value/value_conversions.hpp"

#include <QCheckBox>
#include <cstdint>

namespace zar::zel {

check_box_setting::check_box_setting(const std::string& id, core::value* value, bool inverted)
    : generic_setting(id, value_type::boolean, value), inverted(inverted)
{}

QWidget* check_box_setting::init_ui(QWidget* parent)
{
    auto* box = new QCheckBox(parent);
    if (text_on_box)
        box->setText(QString::fromStdString(id));
    QObject::connect(box, &QCheckBox::stateChanged, box, [this](int state) {
        // With inverted set, a checked box gives true != true, so false or 0 is stored; an
        // unchecked one stores true or 1.
        const bool on = (state == Qt::Checked) != inverted;
        set_value(stores_number ? core::value(std::uint64_t{on ? 1u : 0u}) : core::value(on));
    });
    return box;
}

void check_box_setting::refresh()
{
    const loading_guard loading(*this);
    auto* box = static_cast<QCheckBox*>(widget);
    try {
        box->setChecked(core::to_bool(*value) != inverted);
    } catch (const core::value_conversion_exception&) {
        // The fallback is an unchecked box even when inverted, and the guard keeps the odd stored
        // value as it is.
        warn_wrong_kind("an unchecked box");
        box->setChecked(false);
    }
}

} // namespace zar::zel
