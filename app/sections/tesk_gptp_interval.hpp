#pragma once

#include "app/editor/generic_setting.hpp"

#include <QString>
#include <cstdint>

class QLabel;

namespace zar::zel {

template <typename T>
class spin_box;

// A gPTP message interval: the base-2 logarithm of seconds, shown beside its milliseconds.
class tesk_gptp_interval : public generic_setting {
public:
    static constexpr int minimum = -5;
    static constexpr int maximum = 22;

    tesk_gptp_interval(const std::string& id, core::value* value);

    value_type get_value_type() const override { return value_type::integer; }
    ui_type get_ui_type() const override { return ui_type::labelled_custom; }
    QWidget* init_ui(QWidget* parent) override;
    // A stored interval outside the range shows in full, marked, and stays stored.
    void refresh() override;
    std::vector<field_limit> limits() const override;

    // The stored interval; 0 for one that holds no number.
    std::int64_t current_value() const;
    // "125 ms" for -3: the interval in whole milliseconds.
    static QString milliseconds_text(std::int64_t exponent);

    spin_box<int>* box = nullptr;
    QLabel* milliseconds = nullptr;
};

} // namespace zar::zel
