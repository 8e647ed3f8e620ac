#pragma once

#include "app/editor/generic_setting.hpp"
#include "app/pages/settings_page.hpp"
#include "app/sections/misc_io_values.hpp"
#include "app/widgets/combo_box.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QCheckBox>
#include <QLineEdit>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace zar::test_support {

// The eight MISC IO fields, each on a node of its own, at a model's factory values.
struct misc_io_fields {
    misc_io_fields(std::uint64_t factory_threshold, std::uint64_t factory_ticks)
        : analog_threshold(u(factory_threshold)), ticks(u(factory_ticks))
    {}

    core::value period{u(1000)};
    core::value events{u(0)};
    core::value analog_threshold;
    core::value analog_enable{u(0)};
    core::value ticks;
    core::value range{u(0)};
    core::value direction{u(0)};
    core::value level{u(0)};

    zel::misc_io_values all()
    {
        return {&period, &events, &analog_threshold, &analog_enable, &ticks, &range, &direction, &level};
    }
};

// A model's MISC IO section over the values, built and shown as its page.
template <class Misc>
struct shown_misc_io {
    explicit shown_misc_io(const zel::misc_io_values& values) : misc(values)
    {
        shown.reset(static_cast<zel::settings_page*>(misc.init(nullptr)));
        shown->refresh();
    }

    static QCheckBox* box(zel::generic_setting* s) { return static_cast<QCheckBox*>(s->widget); }
    static QLineEdit* edit(zel::generic_setting* s) { return static_cast<QLineEdit*>(s->widget); }
    zel::combo_box* pin(int i) { return static_cast<zel::combo_box*>(misc.pins[static_cast<std::size_t>(i)]->widget); }

    Misc misc;
    std::unique_ptr<zel::settings_page> shown;
};

} // namespace zar::test_support
