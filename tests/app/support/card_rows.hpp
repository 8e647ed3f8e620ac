#pragma once

#include <QStringList>

namespace zar::zel {
class form;
}

namespace zar::test_support {

// The card's rows top to bottom as a user reads their names: a labelled row or a check box by its
// label, a nested card by its title. The header and other whole-row widgets are left out.
QStringList card_rows(const zar::zel::form& card);

// The texts of the labels in the card's header, left to right.
QStringList header_labels(zar::zel::form& card);

} // namespace zar::test_support
