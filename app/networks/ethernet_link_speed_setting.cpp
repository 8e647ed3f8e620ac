/*
 * Maps one combo box entry to three record fields and back. A user's choice goes through choose,
 * which splits the label at its comma and stores the pieces; refresh goes the other way, joining
 * the fields into a label and looking it up. Both directions depend on the labels having exactly
 * the form "speed, duplex", apart from the auto-negotiation entry.
 */
#include "app/networks/ethernet_link_speed_setting.hpp"

#include "app/editor/value_path.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/options/option_table.hpp"

#include <QSignalBlocker>
#include <algorithm>

namespace zar::zel {
namespace {

const char* const auto_negotiation = "Auto Negotiation";
// The leading space belongs here, because splitting at the comma leaves it in the second part.
const char* const full_duplex_suffix = " Full Duplex";

} // namespace

ethernet_link_speed_setting::ethernet_link_speed_setting(const std::string& id, core::value* auto_negotiate,
                                                         core::value* full_duplex, core::value* link_speed,
                                                         const QStringList& labels)
    : generic_setting(id, value_type::string, link_speed), auto_negotiate(auto_negotiate, core::value(false)),
      full_duplex(full_duplex, core::value(false)), labels(labels)
{}

QWidget* ethernet_link_speed_setting::init_ui(QWidget* parent)
{
    auto* box = new combo_box(labels, parent);
    // Done before connecting, so clearing the selection does not reach choose.
    box->setCurrentIndex(-1);
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [this, box](int index) {
        if (index >= 0)
            choose(box->itemText(index));
    });
    return box;
}

void ethernet_link_speed_setting::refresh()
{
    auto* box = static_cast<combo_box*>(widget);
    // Showing the fields writes none of them back.
    const QSignalBlocker loading(box);
    refill(*box);
    box->setCurrentIndex(shown_index(*box));
}

void ethernet_link_speed_setting::choose(const QString& text)
{
    if (text == auto_negotiation) {
        *auto_negotiate = true;
        // The bound speed label is not set on this path, so the change is announced here; the
        // stored speed and duplex stay as they were.
        notify();
        return;
    }
    const QStringList parts = text.split(',');
    if (parts.size() != 2)
        return;
    *full_duplex = parts[1] == full_duplex_suffix;
    *auto_negotiate = false;
    // "100Mbps, Half Duplex" stores "100Mbps" here, after full duplex and auto-negotiation were
    // set to false. With the speed last, anything reacting to it finds the other two fields up to
    // date.
    set_value(core::value(parts[0].toStdString()));
}

void ethernet_link_speed_setting::refill(combo_box& box) const
{
    QStringList shown;
    for (int i = 0; i < box.count(); ++i)
        shown.push_back(box.itemText(i));
    // An unchanged list keeps its entries and width.
    if (shown == labels)
        return;
    box.clear();
    box.addItems(labels);
    const auto widest = std::max_element(labels.begin(), labels.end(), [&box](const QString& a, const QString& b) {
        return box.fontMetrics().horizontalAdvance(a) < box.fontMetrics().horizontalAdvance(b);
    });
    if (widest != labels.end())
        box.size_by(*widest);
}

int ethernet_link_speed_setting::shown_index(const combo_box& box) const
{
    // Comes before the auto-negotiation test, so without a speed label nothing is selected even
    // when that flag is on.
    if (!value->is_string() || value->get_string() == core::no_option_label)
        return -1;
    if (flag_of(auto_negotiate.get()))
        return box.findText(auto_negotiation, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // "1Gbps" with full duplex becomes "1Gbps, Full Duplex"; findText returns -1, no selection, if
    // the list lacks it.
    const QString duplex = flag_of(full_duplex.get()) ? ", Full Duplex" : ", Half Duplex";
    return box.findText(QString::fromStdString(value->get_string()) + duplex,
                        Qt::MatchExactly | Qt::MatchCaseSensitive);
}

} // namespace zar::zel
