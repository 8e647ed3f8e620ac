/*
 * Holds the layout and rule helpers that network forms share. A form calls place_network_form,
 * which decides where the form goes and calls back to build it, and the builder asks network_card
 * for a card suited to the same `embedded` choice. The remaining helpers add a note row and tie
 * timing fields to a mode setting.
 */
#include "app/networks/network_form.hpp"

#include "app/editor/generic_setting.hpp"
#include "app/forms/card_styled_form.hpp"
#include "app/forms/form_row.hpp"
#include "app/forms/generic_form.hpp"
#include "app/pages/settings_page.hpp"

#include <QLabel>

namespace zar::zel {
namespace {

const char* const baud_rate_timing = "Baud Rate";
const char* const tq_timing_mode = "TQ Timing";

} // namespace

form* network_card(bool embedded, QWidget* parent)
{
    if (embedded)
        return new generic_form(parent);
    return new card_styled_form(parent);
}

QWidget* place_network_form(generic_setting* node, bool embedded, QWidget* parent,
                            const std::function<form*(QWidget*)>& build)
{
    if (embedded)
        return build(parent);
    auto* made = new settings_page(node, parent);
    margined_page::section* slot = made->add_section();
    // The section is made first because the builder needs it as the parent of the form.
    slot->set_form(build(slot));
    return made;
}

void add_shared_pin_note(form* f, const QString& partner)
{
    auto* note = new QLabel(f);
    note->setTextFormat(Qt::PlainText);
    note->setText("NOTE: This pin is shared with " + partner + ". Only one can be enabled at a time.");
    QFont font = note->font();
    font.setPointSize(note_point_size);
    font.setItalic(true);
    note->setFont(font);
    note->setWordWrap(true);
    f->add_row()->set_widget(note);
}

bool holds_text(const generic_setting* s, const char* text)
{
    return s->value != nullptr && s->value->is_string() && s->value->get_string() == text;
}

void add_timing_mode_rules(generic_setting* timing_mode, const std::vector<generic_setting*>& by_rate,
                           const std::vector<generic_setting*>& by_tq)
{
    // Each condition keeps the timing_mode pointer and reads its text anew when evaluated, so the
    // setting must outlive the conditions. The texts differ, so at most one group is usable at a
    // time.
    add_write_conditions(by_rate, timing_mode, [timing_mode] { return holds_text(timing_mode, baud_rate_timing); });
    add_write_conditions(by_tq, timing_mode, [timing_mode] { return holds_text(timing_mode, tq_timing_mode); });
}

} // namespace zar::zel
