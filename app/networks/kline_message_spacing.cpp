#include "app/networks/kline_message_spacing.hpp"

#include "app/forms/tool_tip.hpp"
#include "app/widgets/combo_box.hpp"

#include <QHBoxLayout>
#include <cstdint>

namespace zar::zel {
namespace {

constexpr int last_step = 255;

} // namespace

core::number_range kline_message_spacing::steps(bool byte_spacing)
{
    return {byte_spacing ? 0 : 1, last_step};
}

kline_message_spacing::kline_message_spacing(const std::string& id, core::value* value, bool byte_spacing)
    : generic_setting(id, value_type::unsigned_integer, value), byte_spacing(byte_spacing)
{}

QWidget* kline_message_spacing::init_ui(QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    QStringList steps;
    steps.reserve(last_step - first_step() + 1);
    for (int step = first_step(); step <= last_step; ++step)
        steps.append(QString::number(step * 0.5, 'g', 6));
    list = new combo_box(steps, holder);
    // The last step is the widest text.
    list->size_by(steps.constLast());
    layout->addWidget(list);
    layout->addWidget(new tool_tip("ms units", holder));
    QObject::connect(list, &QComboBox::currentIndexChanged, list, [this](int index) {
        if (index >= 0)
            set_value(core::value(static_cast<std::uint64_t>(index + first_step())));
    });
    return holder;
}

void kline_message_spacing::refresh()
{
    const loading_guard loading(*this);
    const std::uint64_t stored = value_as_unsigned();
    const bool listed = stored >= static_cast<std::uint64_t>(first_step()) && stored <= last_step;
    list->setCurrentIndex(listed ? static_cast<int>(stored) - first_step() : -1);
}

} // namespace zar::zel
