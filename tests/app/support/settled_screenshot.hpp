#pragma once

#include <QString>

class QWidget;

namespace zar::test_support {

// Shows the window, lets every collapsible block finish sliding and the page make room for the
// opened ones, then saves its picture as save_screenshot does.
void save_settled_screenshot(QWidget& window, const QString& name);

} // namespace zar::test_support
