#pragma once

#include "app/editor/generic_setting.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace zar::zel {

class combo_box;

// A K-line spacing time in half milliseconds, chosen from a list in milliseconds. The byte spacing
// starts at 0 ms, the message spacings at 0.5 ms. A held number the list does not offer shows as an
// extra entry after the list, marked, and stays stored until the user picks another.
class kline_message_spacing : public generic_setting {
public:
    kline_message_spacing(const std::string& id, core::value* value, bool byte_spacing);

    value_type get_value_type() const override { return value_type::unsigned_integer; }
    ui_type get_ui_type() const override { return ui_type::labelled_custom; }
    QWidget* init_ui(QWidget* parent) override;
    void refresh() override;
    // The numbers the list offers.
    static core::number_range steps(bool byte_spacing);

    bool byte_spacing;
    combo_box* list = nullptr;

private:
    int first_step() const { return byte_spacing ? 0 : 1; }
    int held_index() const;
    // Adds, renames or removes the extra entry for a held number off the list.
    void show_held(std::optional<std::uint64_t> held);
    void chosen(int index);

    std::optional<std::uint64_t> held_;
};

} // namespace zar::zel
