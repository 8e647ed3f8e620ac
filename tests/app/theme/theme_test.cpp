/*
 * Checks how a theme number turns into colours on screen and a word in the user's ini file. Theme
 * 0 is auto and is resolved through the colour scheme to 1, dark, or 2, light; that number selects
 * the values for both the stylesheet template and the palette. The earlier tests call these
 * functions directly, while the later ones run the program with run_with over a user_folder and
 * watch the palette, stylesheet, config and ini file. Application look and scheme source are
 * shared by the whole process, so cleanup resets them after each test.
 */
#include "app/application/application.hpp"
#include "app/application/config.hpp"
#include "app/shell/main_window.hpp"
#include "app/theme/color_scheme.hpp"
#include "app/theme/palette.hpp"
#include "app/theme/stylesheet_template.hpp"
#include "app/theme/theme_values.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/paths/program_paths.hpp"
#include "tests/app/support/program_run.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_folder.hpp"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <fstream>

using zar::test_support::run_with;
using zar::test_support::user_folder;
using zar::zel::application;
using zar::zel::color_scheme;
using zar::zel::color_scheme_source;

// addColumn and QFETCH need these types known to Qt's meta-type system. The macro has to stand at
// global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(QPalette::ColorGroup)
Q_DECLARE_METATYPE(QPalette::ColorRole)
Q_DECLARE_METATYPE(zar::zel::color_scheme)

namespace {

// The letters mark each position, so a value put in the wrong place shows up. TEXT and TEXT_BRIGHT
// stand side by side because one name begins with the other. FOO and the lower-case text are not
// placeholders of the theme and must stay as written.
const QString all_placeholders = "a{{BG_DARK}} b{{BG_POPUP}} c{{BG_HOVER}} d{{TEXT}}{{TEXT_BRIGHT}} e{{SELECTED}} "
                                 "f{{BORDER}} g{{CHECKBOX_BG}} h{{SCROLLBAR_BG}} i{{SCROLLBAR_HOVER}} j{{ACCENT}} "
                                 "k{{FOO}} l{{text}}";

// A template file of the test's own text.
struct template_file {
    // Must stay declared before path, whose initializer uses it.
    zar::test_support::temp_folder folder;
    QString path = QString::fromStdString((folder.path() / "stylesheet.qss.in").string());

    // The stream is a temporary that closes at the end of the statement, so the text is written
    // out before anyone opens the file.
    explicit template_file(const QString& text) { std::ofstream(path.toStdString()) << text.toStdString(); }
};

// QColor::name gives lower-case #rrggbb, so expected colours have to be written in lower case.
QString window_colour()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Window).name();
}

// A missing key gives an empty string, which differs from all the theme words the tests expect.
QString ini_theme(const user_folder& user)
{
    return QSettings(user.ini(), QSettings::IniFormat).value("Theme").toString();
}

// Looks for the action directly in the View menu, by exact text, and gives null if there is none.
// Callers trigger the result at once, so their text has to match the menu.
QAction* view_action(const zar::zel::main_window& window, const QString& text)
{
    for (QAction* menu : window.menuBar()->actions())
        if (menu->text() == "View")
            for (QAction* action : menu->menu()->actions())
                if (action->text() == text)
                    return action;
    return nullptr;
}

} // namespace

class theme_test : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        // The scheme is reset before the look. Should anything react to the signal by setting
        // colours, the two resets below still have the last word.
        color_scheme_source::instance().set(color_scheme::unknown);
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

    void placeholders_are_filled_with_the_theme_colours_data()
    {
        QTest::addColumn<int>("effective");
        QTest::addColumn<QString>("filled");
        QTest::newRow("dark") << 1
                              << "a#1b1b1b b#1E1E1E c#2E2E2E d#aeadac#f1f1f1 e#3A3A3A f#404040 g#333333 h#1d2023 "
                                 "i#76797c j#3daee9 k{{FOO}} l{{text}}";
        QTest::newRow("light") << 2
                               << "a#e0e0e0 b#ffffff c#d0d0d0 d#1a1a1a#000000 e#b0c8e8 f#aaaaaa g#dddddd h#d0d0d0 "
                                  "i#aaaaaa j#3daee9 k{{FOO}} l{{text}}";
        // Only 1 selects dark; 7 must give the same text as 2.
        QTest::newRow("any other value is light")
            << 7
            << "a#e0e0e0 b#ffffff c#d0d0d0 d#1a1a1a#000000 e#b0c8e8 f#aaaaaa g#dddddd h#d0d0d0 i#aaaaaa j#3daee9 "
               "k{{FOO}} l{{text}}";
    }
    void placeholders_are_filled_with_the_theme_colours()
    {
        QFETCH(int, effective);
        QFETCH(QString, filled);
        // The template is doubled so that a fill replacing just the first occurrence of a
        // placeholder would fail.
        QCOMPARE(
            zar::zel::fill_placeholders(all_placeholders + " " + all_placeholders, zar::zel::theme_values(effective)),
            filled + " " + filled);
    }

    // Each row names one group and role with its dark and light colour. The disabled rows differ
    // from the active ones, as in #666666 against #aeadac for dark text.
    void palette_holds_the_theme_colours_data()
    {
        QTest::addColumn<QPalette::ColorGroup>("group");
        QTest::addColumn<QPalette::ColorRole>("role");
        QTest::addColumn<QString>("dark");
        QTest::addColumn<QString>("light");
        QTest::newRow("window") << QPalette::Active << QPalette::Window << "#202020"
                                << "#f0f0f0";
        QTest::newRow("text inactive") << QPalette::Inactive << QPalette::Text << "#aeadac"
                                       << "#1a1a1a";
        QTest::newRow("alternate base") << QPalette::Active << QPalette::AlternateBase << "#2e2e2e"
                                        << "#d0d0d0";
        QTest::newRow("tool tip base") << QPalette::Active << QPalette::ToolTipBase << "#1e1e1e"
                                       << "#ffffff";
        QTest::newRow("highlight inactive") << QPalette::Inactive << QPalette::Highlight << "#3a3a3a"
                                            << "#b0c8e8";
        QTest::newRow("link") << QPalette::Active << QPalette::Link << "#3daee9"
                              << "#3daee9";
        QTest::newRow("midlight") << QPalette::Active << QPalette::Midlight << "#2e2e2e"
                                  << "#ffffff";
        QTest::newRow("light") << QPalette::Active << QPalette::Light << "#2e2e2e"
                               << "#ffffff";
        QTest::newRow("disabled window text") << QPalette::Disabled << QPalette::WindowText << "#666666"
                                              << "#999999";
        QTest::newRow("disabled button text") << QPalette::Disabled << QPalette::ButtonText << "#666666"
                                              << "#999999";
        QTest::newRow("disabled highlight") << QPalette::Disabled << QPalette::Highlight << "#404040"
                                            << "#aaaaaa";
        QTest::newRow("disabled base") << QPalette::Disabled << QPalette::Base << "#1b1b1b"
                                       << "#e0e0e0";
    }
    void palette_holds_the_theme_colours()
    {
        QFETCH(QPalette::ColorGroup, group);
        QFETCH(QPalette::ColorRole, role);
        QFETCH(QString, dark);
        QFETCH(QString, light);
        QCOMPARE(zar::zel::make_palette(1).color(group, role).name(), dark);
        QCOMPARE(zar::zel::make_palette(2).color(group, role).name(), light);
        // 0 is not resolved here: make_palette takes an effective theme, and a number other than 1
        // gives light. Auto has to pass through effective_theme first.
        QCOMPARE(zar::zel::make_palette(0).color(group, role).name(), light);
        // A brush can hold the right colour and still paint nothing, so its style is checked too.
        QCOMPARE(zar::zel::make_palette(1).brush(group, role).style(), Qt::SolidPattern);
    }

    // Builds the light palette twice, once with the dark palette in force and once with a red one.
    // The results must agree, or switching themes would carry over colours from the previous look.
    void palette_is_fresh_whatever_palette_is_in_force()
    {
        QApplication::setPalette(zar::zel::make_palette(1));
        const QPalette after_dark = zar::zel::make_palette(2);
        QApplication::setPalette(QPalette(Qt::red));
        const QPalette after_red = zar::zel::make_palette(2);
        // NoRole is included because it too could keep a colour from the palette in force.
        for (const auto role : {QPalette::PlaceholderText, QPalette::Window, QPalette::NoRole})
            for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                QCOMPARE(after_dark.color(group, role), after_red.color(group, role));
        // The placeholder text follows the theme's text, half transparent, readable on its base.
        QCOMPARE(after_dark.color(QPalette::Active, QPalette::PlaceholderText).rgb(), QColor("#1a1a1a").rgb());
        // rgb() leaves out the alpha, so the transparency plays no part in this comparison.
        QCOMPARE(zar::zel::make_palette(1).color(QPalette::Active, QPalette::PlaceholderText).rgb(),
                 QColor("#aeadac").rgb());
    }

    // A chosen theme wins over the scheme: 1 with a light scheme stays 1. Just 0 looks at the
    // scheme, and an unknown scheme counts as light.
    void effective_theme_follows_the_scheme_only_for_auto_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<color_scheme>("scheme");
        QTest::addColumn<int>("effective");
        QTest::newRow("auto, unknown") << 0 << color_scheme::unknown << 2;
        QTest::newRow("auto, light") << 0 << color_scheme::light << 2;
        QTest::newRow("auto, dark") << 0 << color_scheme::dark << 1;
        QTest::newRow("dark, light") << 1 << color_scheme::light << 1;
        QTest::newRow("light, dark") << 2 << color_scheme::dark << 2;
    }
    void effective_theme_follows_the_scheme_only_for_auto()
    {
        QFETCH(int, theme);
        QFETCH(color_scheme, scheme);
        QFETCH(int, effective);
        QCOMPARE(zar::zel::effective_theme(theme, scheme), effective);
    }

    // Case does not matter, so LIGHT is accepted. An unrecognised word or an empty value gives
    // unknown, which auto then treats as light.
    void scheme_override_is_read_from_the_environment_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<color_scheme>("scheme");
        QTest::newRow("dark") << "dark" << color_scheme::dark;
        QTest::newRow("capitals") << "LIGHT" << color_scheme::light;
        QTest::newRow("other word") << "night" << color_scheme::unknown;
        QTest::newRow("empty") << "" << color_scheme::unknown;
    }
    void scheme_override_is_read_from_the_environment()
    {
        QFETCH(QString, value);
        QFETCH(color_scheme, scheme);
        // A named object, so that the variable stays set while the line below reads it.
        const zar::test_support::scoped_env env(zar::zel::color_scheme_variable, value.toStdString());
        QCOMPARE(zar::zel::environment_color_scheme(), scheme);
    }

    // Counts signals from the shared source. It relies on the scheme not being dark at the start,
    // which cleanup ensures after earlier tests.
    void scheme_source_signals_changes_and_platform_theme_changes()
    {
        auto& source = color_scheme_source::instance();
        QSignalSpy changed(&source, &color_scheme_source::changed);
        source.set(color_scheme::dark);
        // Setting the same scheme again must stay silent, so the count is 1 after two calls.
        source.set(color_scheme::dark);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(source.scheme(), color_scheme::dark);
        QEvent theme_change(QEvent::ThemeChange);
        // sendEvent delivers before it returns, so the signal can be counted at once. The count
        // goes to 2 although the scheme itself is still dark.
        QCoreApplication::sendEvent(qApp, &theme_change);
        QCOMPARE(changed.size(), 2);
        // Setting the look is no theme change of the platform.
        QApplication::setPalette(zar::zel::make_palette(1));
        qApp->setStyleSheet("QWidget { color: red; }");
        // Were the program's own palette and stylesheet changes reported as well, applying a theme
        // in answer to the signal could set off another signal.
        QCOMPARE(changed.size(), 2);
    }

    void shipped_template_holds_every_placeholder_and_no_other()
    {
        QFile file(QString::fromStdString((zar::core::program_resource_dir() / "stylesheet.qss.in").string()));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(file.readAll());
        // The dark table's keys are the list of placeholders. One missing from the template would
        // mean a theme colour that the stylesheet does not use.
        for (const QString& placeholder : zar::zel::dark_theme_values().keys())
            QVERIFY2(text.contains(placeholder), qPrintable(placeholder));
        // Filling leaves unknown placeholders in place, so a misspelt one in the template would
        // still show its braces here.
        for (const int effective : {1, 2})
            QVERIFY(!zar::zel::fill_placeholders(text, zar::zel::theme_values(effective)).contains("{{"));
        // Holds while no scoped_stylesheet_template is in force.
        QCOMPARE(zar::zel::stylesheet_template_path(), file.fileName());
    }

    void auto_with_an_unknown_scheme_is_light_and_written_as_auto()
    {
        const user_folder user;
        const template_file sheet("QLabel { color: {{TEXT}}; background: {{BG_DARK}}; } /* {{FOO}} */");
        // Put in force before the program starts, because the theme is already applied when the
        // body below runs.
        const zar::zel::scoped_stylesheet_template in_use(sheet.path);
        run_with([&](zar::zel::main_window&) {
            QCOMPARE(window_colour(), QString("#f0f0f0"));
            // The fill uses the light values: TEXT becomes #1a1a1a and BG_DARK #e0e0e0, while the
            // unknown FOO stays.
            QCOMPARE(qApp->styleSheet(), QString("QLabel { color: #1a1a1a; background: #e0e0e0; } /* {{FOO}} */"));
        });
        // The file holds the user's choice, auto, and not the light theme it was resolved to.
        QCOMPARE(ini_theme(user), QString("auto"));
    }

    void auto_follows_scheme_changes_and_writes_auto_again()
    {
        const user_folder user;
        run_with([&](zar::zel::main_window&) {
            color_scheme_source::instance().set(color_scheme::dark);
            QCOMPARE(window_colour(), QString("#202020"));
            QVERIFY(qApp->styleSheet().contains("#aeadac"));
            // Spoils the stored word on purpose. Finding auto at the end then proves that it was
            // written again and not just left from the start.
            QSettings(user.ini(), QSettings::IniFormat).setValue("Theme", "stale");
            color_scheme_source::instance().set(color_scheme::light);
            QCOMPARE(window_colour(), QString("#f0f0f0"));
            // Following the scheme changes the colours but not the choice: config keeps 0, or
            // later scheme changes would be ignored.
            QCOMPARE(application::instance().config()->theme, 0);
        });
        QCOMPARE(ini_theme(user), QString("auto"));
    }

    void a_chosen_theme_stays_whatever_the_scheme_does()
    {
        const user_folder user;
        // Set before the run and kept by the shared source, so auto would be dark from the start.
        color_scheme_source::instance().set(color_scheme::dark);
        run_with([&](zar::zel::main_window& window) {
            view_action(window, "Dark Mode")->trigger();
            QCOMPARE(application::instance().config()->theme, 1);
            QCOMPARE(ini_theme(user), QString("dark"));
            // With Dark Mode chosen, a light scheme must leave the window at #202020. The reverse
            // is checked below with Light Mode and a dark scheme.
            color_scheme_source::instance().set(color_scheme::light);
            QCOMPARE(window_colour(), QString("#202020"));
            view_action(window, "Light Mode")->trigger();
            QCOMPARE(window_colour(), QString("#f0f0f0"));
            QCOMPARE(ini_theme(user), QString("light"));
            color_scheme_source::instance().set(color_scheme::dark);
            QCOMPARE(window_colour(), QString("#f0f0f0"));
            // Auto takes up the scheme as it is now, without waiting for a change: the scheme was
            // last set to dark, so the window turns dark at once.
            view_action(window, "Auto")->trigger();
            QCOMPARE(window_colour(), QString("#202020"));
        });
        QCOMPARE(ini_theme(user), QString("auto"));
    }

    // The selector's placeholder is #606060 in both themes and all three groups, while its text
    // follows the theme. Applying a theme must therefore not replace the selector's own
    // placeholder colour.
    void device_selector_keeps_its_placeholder_colour_in_every_theme()
    {
        const user_folder user;
        run_with([&](zar::zel::main_window& window) {
            for (const int theme : {1, 2}) {
                application::instance().apply_theme(theme);
                for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                    QCOMPARE(window.selector()->palette().color(group, QPalette::PlaceholderText).name(),
                             QString("#606060"));
                QCOMPARE(window.selector()->palette().color(QPalette::Active, QPalette::Text),
                         zar::zel::make_palette(theme).color(QPalette::Active, QPalette::Text));
            }
        });
    }

    // Makes the stylesheet fail to open and checks that the earlier theme remains in full.
    void missing_template_shows_the_box_and_changes_nothing()
    {
        const user_folder user;
        run_with([&](zar::zel::main_window& window) {
            // Starts from a dark theme applied with a good template, so there is a known state to
            // compare with afterwards.
            application::instance().apply_theme(1);
            const QString sheet = qApp->styleSheet();
            // Records message boxes in seen. It has to exist before the failing calls, whose boxes
            // are counted below.
            const zar::test_support::scripted_dialogs dialogs;
            const zar::zel::scoped_stylesheet_template missing(
                QString::fromStdString((user.folder.path() / "none.qss.in").string()));
            // Tries both ways in, the menu action and a direct call with auto. Each must fail with
            // one box, which makes two.
            view_action(window, "Light Mode")->trigger();
            application::instance().apply_theme(0);
            QCOMPARE(dialogs.seen.size(), 2);
            for (const auto& box : dialogs.seen) {
                QCOMPARE(box.kind, QString("critical"));
                QCOMPARE(box.title, QString("Error"));
                QCOMPARE(box.text, QString("Unable to open stylesheet."));
            }
            // Config, ini file, palette and stylesheet all still belong to dark. Applying a theme
            // therefore has to open the template before it changes any of them, or a failure would
            // leave the look and the stored choice at odds.
            QCOMPARE(application::instance().config()->theme, 1);
            QCOMPARE(ini_theme(user), QString("dark"));
            QCOMPARE(window_colour(), QString("#202020"));
            QCOMPARE(qApp->styleSheet(), sheet);
        });
    }
};

ZAR_QTEST(theme_test)
#include "theme_test.moc"
