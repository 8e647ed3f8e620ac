#pragma once

#include "app/editor/group_settings.hpp"

#include <cstdint>

namespace zar::zel {

// The "Reporting" page of the Tesk devices: which periodic status reports the device sends and how
// often. The model page picks the kinds it has through the options mask; each kind is a small form
// of its own (a group in the tree), so its rows are found by the form's title.
class tesk_reporting : public group_settings {
public:
    // Bits of the options mask, each adding one kind of report.
    static constexpr std::uint64_t pelk2_gps = 1;
    static constexpr std::uint64_t temperature = 2;
    static constexpr std::uint64_t gps = 4;
    static constexpr std::uint64_t serdes = 8;
    static constexpr std::uint64_t fan_speed = 16;
    static constexpr std::uint64_t misc_io = 32;

    tesk_reporting(std::uint64_t options, core::value* value);

    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;

    std::uint64_t options;

private:
    void make_parts();
    void add_pelk2_gps();
    void add_misc_io();
};

} // namespace zar::zel
