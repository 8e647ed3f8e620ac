/*
 * Presents a tap function that is spread over three objects: the mode of the AE side and the flags
 * of two 10G ports. refresh() combines the mode with the first 10G port's flags into one of four
 * functions. An edit of the function or of a cut-through box runs update(), which splits the
 * choice into those fields again and then copies the first port's flags to the second. The
 * tap-pair boxes are built on their device flags, so they are not copied here, only cleared when a
 * function without the AE tap is chosen.
 */
#include "app/taps/tesksennet2_tap.hpp"

#include "app/editor/check_box_setting.hpp"
#include "app/editor/list_setting.hpp"
#include "app/editor/value_path.hpp"
#include "app/forms/form_row.hpp"
#include "app/forms/generic_form.hpp"
#include "app/pages/settings_page.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <cstdint>

namespace zar::zel {
namespace {

// These texts are both the choices in the list and the keys that refresh(), update() and the write
// conditions compare, so they must stay distinct.
const char* const sennet2_ae_tap = "AE Tap";
const char* const sennet2_independent = "Independent";
const char* const sennet2_tap_10g = "10G Tap";
const char* const sennet2_both_taps = "AE Tap + 10G Tap";

constexpr int sennet2_pair_count = 8;
// The grid's first tap-pair row, and its column of settings beside them.
constexpr int sennet2_first_pair_row = 3;
constexpr int sennet2_side_column = 2;

// "AE 01/02" for pair 1.
std::string sennet2_pair_label(int k)
{
    // Pair k covers ports 2k - 1 and 2k, each padded to two digits: pair 5 gives "AE 09/10".
    auto two_digits = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    return "AE " + two_digits(2 * k - 1) + "/" + two_digits(2 * k);
}

} // namespace

tesksennet2_tap::tesksennet2_tap(const std::string& label, core::value* ae_general, core::value* ethernet_10g_1,
                                 core::value* ethernet_10g_2)
    : tap_section(label, value_type::object, ae_general), ethernet_10g_1(ethernet_10g_1), ethernet_10g_2(ethernet_10g_2)
{
    port_function = add<list_setting>("Port Function", port_functions(), nullptr);
    cut_through_ae = add_check_box("Cut Through (AE)");
    cut_through_10g = add_check_box("Cut Through (10G)");
    // The pair boxes get no listener, since an edit there changes neither the mode nor the 10G
    // flags.
    for (generic_setting* s : std::initializer_list<generic_setting*>{port_function, cut_through_ae, cut_through_10g})
        s->add_edit_listener([this](const core::value&) { update(); });
    core::value* general = generic_setting::value.get();
    for (int k = 1; k <= sennet2_pair_count; ++k) {
        // The path holds a bare character pointer, so the string needs a name that outlives the
        // find_path call.
        const std::string field = "tap_" + std::to_string(k);
        auto* box = add<check_box_setting>(sennet2_pair_label(k), find_path(general, {"t_flags", field.c_str()}));
        tap_pairs.push_back(box);
    }
    for (check_box_setting* box : tap_pairs)
        box->text_on_box = true;
    cut_through_ae->text_on_box = true;
    cut_through_10g->text_on_box = true;

    const list_setting* function = port_function;
    std::vector<generic_setting*> ae_side(tap_pairs.begin(), tap_pairs.end());
    ae_side.push_back(cut_through_ae);
    // The test excludes the two functions without an AE tap, so "AE Tap" and "AE Tap + 10G Tap"
    // both pass. The 10G condition below mirrors it.
    add_write_conditions(ae_side, port_function, [function] {
        const std::string f = text_of(function);
        return f != sennet2_independent && f != sennet2_tap_10g;
    });
    cut_through_10g->add_write_condition(port_function, [function] {
        const std::string f = text_of(function);
        return f != sennet2_independent && f != sennet2_ae_tap;
    });
}

const std::vector<std::string>& tesksennet2_tap::port_functions()
{
    // Built on the first call and kept for the life of the program, which makes returning a
    // reference valid.
    static const std::vector<std::string> functions = {sennet2_ae_tap, sennet2_independent, sennet2_tap_10g,
                                                       sennet2_both_taps};
    return functions;
}

QWidget* tesksennet2_tap::init_ui(QWidget* parent)
{
    auto* made = new settings_page(this, parent);
    margined_page::section* slot = made->add_section();
    auto* card = new generic_form("Ethernet Tap settings", slot);
    auto* dark = new QWidget(card);
    dark->setObjectName("DarkWidget");
    auto* grid = new QGridLayout(dark);

    auto* function_line = new QWidget(dark);
    auto* line = new QHBoxLayout(function_line);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new QLabel("Port Function", function_line));
    line->addWidget(port_function->init(function_line));
    grid->addWidget(function_line, 0, 0);
    grid->addWidget(new QLabel("Enable tap traffic to host", dark), 2, 0);
    for (int k = 0; k < sennet2_pair_count; ++k)
        grid->addWidget(tap_pairs[static_cast<std::size_t>(k)]->init(dark), sennet2_first_pair_row + k, 0);
    grid->addWidget(new QWidget(dark), 0, sennet2_side_column, sennet2_pair_count, sennet2_pair_count);
    // The pairs fill rows 3 to 10, so the cut-through boxes land in rows 11 and 12, in the side
    // column.
    grid->addWidget(cut_through_ae->init(dark), sennet2_first_pair_row + sennet2_pair_count, sennet2_side_column);
    grid->addWidget(cut_through_10g->init(dark), sennet2_first_pair_row + sennet2_pair_count + 1, sennet2_side_column);

    card->add_row()->set_widget(dark);
    slot->set_form(card);
    return made;
}

void tesksennet2_tap::refresh()
{
    const std::uint64_t mode = stored_mode();
    // Only the first 10G port is read; update() keeps the second one equal to it. Either flag
    // alone means that the 10G path is on.
    const bool cut_10g = flag_at(ethernet_10g_1, {"flags", "cut_through_enabled"});
    const bool path_10g = cut_10g || flag_at(ethernet_10g_1, {"flags", "snf_tap_enabled"});
    *cut_through_ae->value = false;
    *cut_through_10g->value = false;
    *port_function->value = "";
    // For example, mode 2 with only snf_tap_enabled set gives "AE Tap + 10G Tap", with the AE
    // cut-through box checked and the 10G one clear.
    if (mode == snf_tap_mode || mode == cut_through_mode) {
        *cut_through_ae->value = mode == cut_through_mode;
        *port_function->value = path_10g ? sennet2_both_taps : sennet2_ae_tap;
        *cut_through_10g->value = path_10g && cut_10g;
    } else if (mode == independent_mode) {
        *port_function->value = path_10g ? sennet2_tap_10g : sennet2_independent;
        *cut_through_10g->value = path_10g && cut_10g;
    }
    group_settings::refresh();
}

void tesksennet2_tap::update()
{
    // Both 10G flags start from off, so the functions without a 10G tap need no clearing of their
    // own; the other two switch the path on again below.
    store_10g_path(false);
    const std::string function = text_of(port_function);
    const std::uint64_t ae_mode = is_checked(cut_through_ae) ? cut_through_mode : snf_tap_mode;
    core::value* general = generic_setting::value.get();
    if (function == sennet2_ae_tap) {
        store_at(general, {"mode"}, ae_mode);
    } else if (function == sennet2_independent) {
        store_at(general, {"mode"}, independent_mode);
        clear_tap_pairs();
    } else if (function == sennet2_tap_10g) {
        // Mode 1 with the 10G path on is what refresh() reads back as "10G Tap". The AE side is
        // not tapped then, so its pairs are cleared too.
        store_at(general, {"mode"}, independent_mode);
        store_10g_path(true);
        clear_tap_pairs();
    } else if (function == sennet2_both_taps) {
        store_at(general, {"mode"}, ae_mode);
        store_10g_path(true);
    }
    // Must come after the branches, because it copies what the first port's tree holds by now. A
    // flag missing there leaves the second port's flag untouched.
    if (ethernet_10g_2 != nullptr) {
        for (const char* flag : {"cut_through_enabled", "snf_tap_enabled"}) {
            if (const core::value* first = find_path(ethernet_10g_1, {"flags", flag}))
                store_at(ethernet_10g_2, {"flags", flag}, *first);
        }
    }
}

void tesksennet2_tap::clear_tap_pairs()
{
    for (check_box_setting* box : tap_pairs) {
        *box->value = false;
        // A box without a widget has nothing on screen to update; its value is cleared all the
        // same.
        if (box->widget != nullptr)
            box->refresh();
    }
}

void tesksennet2_tap::store_10g_path(bool on)
{
    // At most one of the two flags ends up set. With the path on, a checked box gives cut-through
    // 1 and snf 0, an unchecked one 0 and 1; with the path off both are 0, whatever the box says.
    const bool cut = on && is_checked(cut_through_10g);
    store_at(ethernet_10g_1, {"flags", "cut_through_enabled"}, cut);
    store_at(ethernet_10g_1, {"flags", "snf_tap_enabled"}, on && !cut);
}

} // namespace zar::zel
