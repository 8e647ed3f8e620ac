#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace zar::zel {

class form;
class generic_setting;
class network_settings;

// The size of the notes a network form shows between its rows.
inline constexpr int note_point_size = 10;

// The card of a network form: plain inside another page, card-styled on a page of its own.
form* network_card(bool embedded, QWidget* parent);

// Embedded: the form that `build` makes on the parent. Otherwise: a settings page for the node with
// that form in its one section.
QWidget* place_network_form(generic_setting* node, bool embedded, QWidget* parent,
                            const std::function<form*(QWidget*)>& build);

// The row that tells which network shares the form's pin; `partner` is that network's name.
void add_shared_pin_note(form* f, const QString& partner);

// Whether the setting holds exactly this text.
bool holds_text(const generic_setting* s, const char* text);

// The CAN timing rule: `by_rate` is usable only while the timing mode holds "Baud Rate", `by_tq`
// only while it holds "TQ Timing"; any other mode ("N/A") leaves both unusable.
void add_timing_mode_rules(generic_setting* timing_mode, const std::vector<generic_setting*>& by_rate,
                           const std::vector<generic_setting*>& by_tq);

} // namespace zar::zel
