/*
 * Puts a theme's palette and style sheet in force for the whole application, saves widgets as PNG
 * files and fills the data tables of tests that picture them. The look has to be set before the
 * picture is taken, since the grab draws the widget as it is styled at that moment. Failures go
 * through QVERIFY, which marks the running test failed but leaves only the function it stands in.
 */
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

void add_pictured_pages(std::span<const pictured_page> pages)
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("theme");
    for (const pictured_page& pictured : pages) {
        const QString file(pictured.file);
        // Values follow the column order above. A file "x" gives the row "x" in theme 2 and the
        // row "x_dark" in theme 1, saved under those same names.
        QTest::addRow("%s", pictured.file) << pictured.code << QString(pictured.page) << file << light_theme;
        QTest::addRow("%s_dark", pictured.file)
            << pictured.code << QString(pictured.page) << file + "_dark" << dark_theme;
    }
}

void add_theme_rows()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("light") << light_theme << "";
    QTest::newRow("dark") << dark_theme << "_dark";
}

void drop_theme_look()
{
    qApp->setStyleSheet({});
    QApplication::setPalette(QApplication::style()->standardPalette());
}

} // namespace zar::test_support
