#pragma once

#include <QString>

class QWidget;

namespace zar::test_support {

// Writes a picture of the widget into the build tree's screenshot folder for people checking the
// look; nothing is compared. Fails the running test when the file cannot be written.
void save_screenshot(QWidget& widget, const QString& name);

} // namespace zar::test_support
