/*
 * Compares shown_log_text with a table of logged bytes and the text a user should see: nested
 * reader lines fold into one path, a service's name gives way to a description, and bytes that
 * form no printable text become escapes.
 */
#include "app/shell/log_text.hpp"
#include "tests/app/support/qtest_registry.hpp"

#include <QTest>

class log_text_test : public QObject {
    Q_OBJECT

private slots:
    void logged_texts_read_as_a_user_reads_them_data()
    {
        QTest::addColumn<QByteArray>("logged");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a serializer's path")
            << QByteArray("\nReading lin_10: \n  Reading mode: \n    Invalid option: 9")
            << "lin_10.mode: Invalid option: 9";
        QTest::newRow("the sharing service") << QByteArray("API Error: Error receiving from Mobrel")
                                             << "API Error: Error receiving from the device-sharing service";
        // The literal is split because a hex escape takes in every hex digit after it; joined up,
        // \x01 would swallow the 0001.
        QTest::newRow("a control byte") << QByteArray("serial X6\x01"
                                                      "0001")
                                        << "serial X6\\x010001";
        QTest::newRow("a byte of no character") << QByteArray("name \xff\xfe end") << "name \\xff\\xfe end";
        // 0xCE opens a two-byte UTF-8 sequence: alone it is escaped, followed by 0xBC it stays a
        // character.
        QTest::newRow("a cut sequence") << QByteArray("cut \xce") << "cut \\xce";
        QTest::newRow("a whole sequence") << QByteArray("6.4\xce\xbcs") << QString::fromUtf8("6.4\xce\xbcs");
        QTest::newRow("plain") << QByteArray("Found 2 devices.") << "Found 2 devices.";
    }

    void logged_texts_read_as_a_user_reads_them()
    {
        QFETCH(QByteArray, logged);
        QFETCH(QString, shown);
        QCOMPARE(zar::zel::shown_log_text(logged.toStdString()), shown);
    }
};

ZAR_QTEST(log_text_test)
#include "log_text_test.moc"
