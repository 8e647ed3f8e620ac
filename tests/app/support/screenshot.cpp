#include "tests/app/support/screenshot.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QWidget>

namespace zar::test_support {

void save_screenshot(QWidget& widget, const QString& name)
{
    QVERIFY(QDir().mkpath(ZAR_SCREENSHOT_DIR));
    const QString path = QDir(ZAR_SCREENSHOT_DIR).filePath(name + ".png");
    // Widgets added to a shown layout appear through queued events; let them land first.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY2(widget.grab().save(path), qPrintable(path));
}

} // namespace zar::test_support
