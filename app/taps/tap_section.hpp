#pragma once

#include "app/editor/group_settings.hpp"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

namespace zar::zel {

// The base of the tap sections, which copy between their private widgets and the device fields by
// hand. A missing field reads as off or 0 and takes no write; a field of the wrong kind reads the
// same and the log says so, so a tree without the fields still gives a usable page.
class tap_section : public group_settings {
public:
    ui_type get_ui_type() const override { return ui_type::section; }

protected:
    // `mode` of `ae_general`: 1 also means independent ports or, with `enable_switch`, the switch.
    static constexpr std::uint64_t snf_tap_mode = 0;
    static constexpr std::uint64_t independent_mode = 1;
    static constexpr std::uint64_t cut_through_mode = 2;

    tap_section(const std::string& id, value_type type, core::value* value);

    bool flag_at(const core::value* root, std::initializer_list<const char*> path) const;
    // Nothing for a missing field or one of the wrong kind.
    std::optional<std::uint64_t> read_number(const core::value* root, std::initializer_list<const char*> path) const;
    std::uint64_t number_at(const core::value* root, std::initializer_list<const char*> path) const;
    // The low byte of this section's `mode`.
    std::uint64_t stored_mode() const;
    static void store_at(core::value* root, std::initializer_list<const char*> path, const core::value& v);
    // A private box's state.
    static bool is_checked(const generic_setting* box);
    static std::string text_of(const generic_setting* list);
};

} // namespace zar::zel
