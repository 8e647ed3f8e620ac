#pragma once

#include "app/editor/parse_number.hpp"
#include "app/editor/spin_box_model.hpp"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <algorithm>
#include <limits>

namespace zar::zel {

// A spin box over the whole range of an integer type T, which QSpinBox's int cannot hold. Typed text
// is shown again in canonical decimal; every change of the number is announced by `model`.
template <typename T>
class spin_box : public QAbstractSpinBox {
public:
    explicit spin_box(QWidget* parent = nullptr) : QAbstractSpinBox(parent), model(new spin_box_model(this))
    {
        lineEdit()->setText(QString::number(current));
        QObject::connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
            if (rewriting_)
                return;
            if (const auto number = parse_number<T>(text.toStdString()))
                set_current(*number);
        });
    }

    void set_current(T v)
    {
        current = v;
        rewriting_ = true;
        lineEdit()->setText(QString::number(v));
        rewriting_ = false;
        emit model->text_changed(lineEdit()->text());
    }

    // Stops at min and max, so a page step near an end lands on the end rather than wrapping. 128 bits
    // hold any step count times any step of T.
    void stepBy(int steps) override
    {
        const __int128 next = static_cast<__int128>(current) + static_cast<__int128>(steps) * step;
        set_current(static_cast<T>(std::clamp<__int128>(next, min, max)));
    }

    QLineEdit* line_edit() const { return lineEdit(); }

    StepEnabled stepEnabled() const override
    {
        StepEnabled enabled = StepNone;
        if (current > min)
            enabled |= StepDownEnabled;
        if (current < max)
            enabled |= StepUpEnabled;
        return enabled;
    }

    spin_box_model* model;
    T min = std::numeric_limits<T>::lowest();
    T max = std::numeric_limits<T>::max();
    T step = 1;
    T current = 0;

private:
    bool rewriting_ = false;
};

} // namespace zar::zel
