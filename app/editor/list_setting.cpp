/*
 * Fills a combo box with the options and links its selection to the stored text. A choice goes
 * from the box's signal to set_value and then to the callback; refresh goes the other way, turning
 * the stored text into an index through index_of.
 */
#include "app/editor/list_setting.hpp"

#include "app/widgets/combo_box.hpp"
#include "core/options/option_table.hpp"

#include <algorithm>

namespace zar::zel {

list_setting::list_setting(const std::string& id, const std::vector<std::string>& options, core::value* value)
    : generic_setting(id, value_type::string, value), options(options)
{}

QWidget* list_setting::init_ui(QWidget* parent)
{
    QStringList labels;
    labels.reserve(static_cast<qsizetype>(options.size()));
    for (const std::string& option : options)
        labels.append(QString::fromStdString(option));
    auto* box = new combo_box(labels, parent);
    // The option is stored, whatever its entry shows.
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [this](int index) {
        // Clearing the selection arrives as -1; returning here keeps the stored text and leaves
        // the callback uncalled.
        if (index < 0 || static_cast<std::size_t>(index) >= options.size())
            return;
        set_value(core::value(std::string(options[static_cast<std::size_t>(index)])));
        if (on_index_changed)
            on_index_changed(index);
    });
    return box;
}

void list_setting::refresh()
{
    const loading_guard loading(*this);
    auto* box = static_cast<combo_box*>(widget);
    if (!value->is_string()) {
        warn_wrong_kind("no selection");
        box->setCurrentIndex(-1);
        return;
    }
    box->setCurrentIndex(index_of(value->get_string()));
}

void list_setting::set_on_index_changed(std::function<void(int)> f)
{
    on_index_changed = std::move(f);
}

int list_setting::index_of(const std::string& text) const
{
    // Tested before the search, so this label gives no selection even if the options contain it.
    if (text == core::no_option_label)
        return -1;
    const auto found = std::find(options.begin(), options.end(), text);
    // Of equal options the first wins; a match on the third option gives 2.
    return found == options.end() ? -1 : static_cast<int>(found - options.begin());
}

} // namespace zar::zel
