#include "tests/app/support/screenshot.hpp"

#include "app/theme/stylesheet_template.hpp"
#include "app/theme/theme_look.hpp"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QStyle>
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

void use_theme_look(int effective_theme)
{
    const std::optional<QString> sheet = zel::read_stylesheet_template();
    QVERIFY(sheet.has_value());
    zel::set_theme_look(effective_theme, *sheet);
}

void drop_theme_look()
{
    qApp->setStyleSheet({});
    QApplication::setPalette(QApplication::style()->standardPalette());
}

} // namespace zar::test_support
