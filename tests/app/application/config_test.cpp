/*
 * Checks how settings travel between the ini file and the config struct, and where that file is
 * looked for. Themes are numbers in the program and words on disk: 0 is "auto", 1 is "dark" and 2
 * is "light". Tests that touch the disk work on a path inside a temp_folder, while the path test
 * replaces the environment variables that decide the location.
 */
#include "app/application/config.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_folder.hpp"

#include <QFile>
#include <QSettings>
#include <QTest>

using zar::zel::built_in_fw_dist_repo_url;
using zar::zel::config_file_path;
using zar::zel::read_config;
using zar::zel::theme_from_text;
using zar::zel::theme_text;
using zar::zel::write_theme;

class config_test : public QObject {
    Q_OBJECT

private:
    // Builds the path without creating anything. The "config" folder does not exist at first, and
    // the tests of the missing file and of write_theme depend on that.
    static QString ini_in(const zar::test_support::temp_folder& folder)
    {
        return QString::fromStdString((folder.path() / "config" / "zar-zel.ini").string());
    }

    // The folder must already exist, as QFile does not create it. A failed open returns from this
    // helper alone, and the calling test goes on to its own checks.
    static void write_ini(const QString& path, const QByteArray& text)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

private slots:
    void theme_text_is_read_in_any_case_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("theme");
        QTest::newRow("capitals") << "DARK" << 1;
        QTest::newRow("capitalised") << "Light" << 2;
        QTest::newRow("lower") << "dark" << 1;
        // Words that are not known, and the empty text, fall back to 0 instead of being reported
        // as errors.
        QTest::newRow("another word") << "night" << 0;
        QTest::newRow("auto") << "auto" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void theme_text_is_read_in_any_case()
    {
        // Qt Test runs this once for each row of the slot with the same name and the ending _data.
        // The fetched types must match the column types declared there.
        QFETCH(QString, text);
        QFETCH(int, theme);
        QCOMPARE(theme_from_text(text), theme);
    }

    void themes_are_written_as_words()
    {
        QCOMPARE(theme_text(0), QString("auto"));
        QCOMPARE(theme_text(1), QString("dark"));
        QCOMPARE(theme_text(2), QString("light"));
    }

    void missing_file_gives_the_defaults_and_writes_nothing()
    {
        const zar::test_support::temp_folder folder;
        const zar::zel::config read = read_config(ini_in(folder));
        QCOMPARE(read.fw_dist_repo_url, std::string(built_in_fw_dist_repo_url));
        QCOMPARE(read.theme, 0);
        // Checked after the read, so it shows that read_config does not create the file it fails
        // to find.
        QVERIFY(!QFile::exists(ini_in(folder)));
    }

    void built_in_server_is_under_the_reserved_invalid_domain()
    {
        const QUrl url(built_in_fw_dist_repo_url);
        QCOMPARE(url.scheme(), QString("https"));
        // Names under .invalid never resolve, so a program left on the default address reaches no
        // real server.
        QVERIFY(url.host().endsWith(".invalid"));
    }

    void file_values_override_the_defaults()
    {
        const zar::test_support::temp_folder folder;
        std::filesystem::create_directories(folder.path() / "config");
        // QSettings maps the [General] section to keys without a group, so these are read as plain
        // "FwDistRepo" and "Theme". The capital in "Light" also takes the value through the
        // case-blind reading, which gives 2.
        write_ini(ini_in(folder), "[General]\nFwDistRepo=https://firmware.example.test/zel/\nTheme=Light\n");
        const zar::zel::config read = read_config(ini_in(folder));
        QCOMPARE(read.fw_dist_repo_url, std::string("https://firmware.example.test/zel/"));
        QCOMPARE(read.theme, 2);
    }

    void writing_the_theme_makes_the_file_and_its_folder()
    {
        const zar::test_support::temp_folder folder;
        write_theme(ini_in(folder), 1);
        QVERIFY(QFile::exists(ini_in(folder)));
        QCOMPARE(QSettings(ini_in(folder), QSettings::IniFormat).value("Theme").toString(), QString("dark"));
        // Closes the circle: 1 was written as "dark" and must be read back as 1.
        QCOMPARE(read_config(ini_in(folder)).theme, 1);
    }

    void file_lives_below_the_user_resource_folder_data()
    {
        QTest::addColumn<QString>("appdata");
        QTest::addColumn<QString>("xdg");
        QTest::addColumn<QString>("expected");
        // Both variables are set here and APPDATA wins. The folder below it is ".zar", with a dot,
        // while below the XDG folder it is "zar".
        QTest::newRow("APPDATA") << "/data/user"
                                 << "/xdg"
                                 << "/data/user/.zar/zel/res/config/zar-zel.ini";
        QTest::newRow("empty APPDATA is unset") << ""
                                                << "/xdg"
                                                << "/xdg/zar/zel/res/config/zar-zel.ini";
        // A relative XDG_DATA_HOME counts as unset, so the path falls back to .local/share below
        // HOME.
        QTest::newRow("relative XDG is ignored") << ""
                                                 << "relative/xdg"
                                                 << "/home/u/.local/share/zar/zel/res/config/zar-zel.ini";
    }

    void file_lives_below_the_user_resource_folder()
    {
        QFETCH(QString, appdata);
        QFETCH(QString, xdg);
        QFETCH(QString, expected);
        // All three variables are set in every row, so the environment of whoever runs the tests
        // cannot decide the result. The guards are named variables so that they last until the
        // comparison is done.
        const zar::test_support::scoped_env appdata_env("APPDATA", appdata.toStdString());
        const zar::test_support::scoped_env xdg_env("XDG_DATA_HOME", xdg.toStdString());
        const zar::test_support::scoped_env home_env("HOME", std::string("/home/u"));
        QCOMPARE(config_file_path(), expected);
    }
};

ZAR_QTEST(config_test)
#include "config_test.moc"
