/*
 * Maps between a stored count of half milliseconds and an entry in a list of millisecond texts. An
 * entry's index plus first_step() is its stored number, except for one optional entry past the end
 * that stands for held_. refresh() first settles that extra entry, then selects, then runs
 * chosen(), which stores the number and sets or clears the mark.
 */
#include "app/networks/kline_message_spacing.hpp"

#include "app/editor/range_mark.hpp"
#include "app/forms/tool_tip.hpp"
#include "app/widgets/combo_box.hpp"

#include <QHBoxLayout>
#include <cstdint>

namespace zar::zel {
namespace {

constexpr int last_step = 255;

// The 'g' format drops trailing zeros: 1 gives "0.5", 2 gives "1" and 255 gives "127.5".
QString spacing_ms(std::uint64_t halves)
{
    return QString::number(static_cast<double>(halves) * 0.5, 'g', 6);
}

// Why the list does not offer `held`, in the milliseconds it shows: "150 is outside 0.5 to 127.5".
std::string outside_list(std::uint64_t held, int first_step)
{
    return (spacing_ms(held) + " is outside " + spacing_ms(static_cast<std::uint64_t>(first_step)) + " to " +
            spacing_ms(last_step))
        .toStdString();
}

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
        steps.append(spacing_ms(static_cast<std::uint64_t>(step)));
    list = new combo_box(steps, holder);
    // The last step is the widest text.
    list->size_by(steps.constLast());
    layout->addWidget(list);
    layout->addWidget(new tool_tip("ms units", holder));
    QObject::connect(list, &QComboBox::currentIndexChanged, list, [this](int index) { chosen(index); });
    return holder;
}

void kline_message_spacing::refresh()
{
    const loading_guard loading(*this);
    const std::uint64_t stored = value_as_unsigned();
    const bool listed = stored >= static_cast<std::uint64_t>(first_step()) && stored <= last_step;
    // The extra entry must exist before the next line can select it. A stored 300 in a message
    // list adds "150" at index 255.
    show_held(listed ? std::nullopt : std::optional(stored));
    // A stored 10 is index 9 in a message list, which starts at 1, and index 10 in the byte list,
    // which starts at 0.
    list->setCurrentIndex(listed ? static_cast<int>(stored) - first_step() : held_index());
    // Setting the index it already has gives no change signal.
    chosen(list->currentIndex());
}

int kline_message_spacing::held_index() const
{
    return last_step - first_step() + 1;
}

void kline_message_spacing::show_held(std::optional<std::uint64_t> held)
{
    // Set before the list is touched, because removing the current entry moves the selection and
    // runs chosen(), which reads held_.
    held_ = held;
    const bool shown = list->count() > held_index();
    if (!held) {
        if (shown)
            list->removeItem(held_index());
        return;
    }
    const QString text = spacing_ms(*held);
    if (shown)
        list->setItemText(held_index(), text);
    else
        list->addItem(text);
    const QString last = spacing_ms(last_step);
    // Compares character counts, so "150" keeps the width of "127.5" while "1000.5" widens the
    // list.
    list->size_by(text.size() > last.size() ? text : last);
}

void kline_message_spacing::chosen(int index)
{
    // A list with nothing selected reports -1, which stands for no number.
    if (index < 0)
        return;
    const bool held = held_ && index == held_index();
    set_value(core::value(held ? *held_ : static_cast<std::uint64_t>(index + first_step())));
    // Picking a listed entry clears the mark, but the extra entry stays in the list and can be
    // picked again until the next refresh() removes it.
    mark_range(list, held ? std::optional(outside_list(*held_, first_step())) : std::nullopt);
}

} // namespace zar::zel
