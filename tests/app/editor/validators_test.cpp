/*
 * Pins down which texts the number, IPv4 and MAC address validators refuse, tolerate or accept.
 * Each table-driven test has a _data slot that fills an input and an expected state, and
 * check_text runs the validator on one row. In the rows here number and IPv4 texts are at best
 * Intermediate, even when complete, while a MAC address becomes Acceptable once it has all its
 * octets.
 */
#include "app/editor/ipv4_validator.hpp"
#include "app/editor/mac_address_validator.hpp"
#include "app/editor/numeric_validator.hpp"
#include "tests/app/support/qtest_registry.hpp"

#include <QTest>
#include <limits>

using zar::zel::numeric_validator;

// Lets QValidator::State be used as a test data column. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(QValidator::State)

namespace {

// Validates a copy with the cursor at its end, since validate takes both arguments by non-const
// reference. If either was changed, the result is -1, which equals none of the real states, so the
// caller's comparison fails.
QValidator::State check_text(const QValidator& validator, const QString& text)
{
    QString input = text;
    int pos = static_cast<int>(input.size());
    const QValidator::State state = validator.validate(input, pos);
    // Validation never rewrites the text or moves the cursor.
    if (input != text || pos != text.size())
        return QValidator::State(-1);
    return state;
}

// Rows must supply their values in this column order, and the QFETCH names must match these
// strings.
void add_state_columns()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QValidator::State>("state");
}

constexpr auto invalid = QValidator::Invalid;
constexpr auto intermediate = QValidator::Intermediate;
constexpr auto acceptable = QValidator::Acceptable;

} // namespace

class validators_test : public QObject {
    Q_OBJECT

private slots:
    // A valid byte gives Intermediate, not Acceptable. QLineEdit emits returnPressed and
    // editingFinished only for Acceptable input, so an editor using this validator cannot rely on
    // those signals.
    void unsigned_byte_field_admits_decimal_bytes_only_data()
    {
        add_state_columns();
        QTest::newRow("empty") << "" << intermediate;
        QTest::newRow("zero") << "0" << intermediate;
        QTest::newRow("255") << "255" << intermediate;
        QTest::newRow("256") << "256" << invalid;
        // The value decides, not the number of digits: 007 is 7 and lies in range.
        QTest::newRow("leading zeros") << "007" << intermediate;
        QTest::newRow("minus one") << "-1" << invalid;
        QTest::newRow("minus alone") << "-" << invalid;
        QTest::newRow("plus one") << "+1" << invalid;
        QTest::newRow("space") << " 1" << invalid;
        QTest::newRow("hex") << "0x1" << invalid;
        QTest::newRow("letters") << "a" << invalid;
        // Too large even for 64 bits, so an overflow while parsing must end as Invalid and not
        // wrap into range.
        QTest::newRow("huge") << "99999999999999999999999" << invalid;
    }

    void unsigned_byte_field_admits_decimal_bytes_only()
    {
        QFETCH(QString, input);
        QFETCH(QValidator::State, state);
        const numeric_validator<unsigned char> validator(0, 255);
        QCOMPARE(check_text(validator, input), state);
    }

    void signed_field_admits_a_leading_minus_data()
    {
        add_state_columns();
        // A lone minus has to pass because it is the first key of any negative number.
        QTest::newRow("minus alone") << "-" << intermediate;
        QTest::newRow("lowest") << "-1563" << intermediate;
        QTest::newRow("below") << "-1564" << invalid;
        QTest::newRow("highest") << "1563" << intermediate;
        QTest::newRow("above") << "1564" << invalid;
        QTest::newRow("plus") << "+5" << invalid;
        QTest::newRow("double minus") << "--1" << invalid;
    }

    void signed_field_admits_a_leading_minus()
    {
        QFETCH(QString, input);
        QFETCH(QValidator::State, state);
        const numeric_validator<short> validator(-1563, 1563);
        QCOMPARE(check_text(validator, input), state);
    }

    // The type is signed here too, so it is the minimum of 0 that rules out the minus, not the
    // type.
    void minus_is_refused_where_the_minimum_is_not_negative()
    {
        const numeric_validator<short> validator(0, 100);
        QCOMPARE(check_text(validator, "-"), invalid);
    }

    void double_field_with_a_positive_minimum_data()
    {
        add_state_columns();
        QTest::newRow("minus") << "-" << invalid;
        QTest::newRow("point") << "." << intermediate;
        // Zero lies below the minimum, because numeric_limits<double>::min() is the smallest
        // positive normal value and not the most negative one.
        QTest::newRow("zero") << "0" << invalid;
        QTest::newRow("half") << ".5" << intermediate;
        QTest::newRow("trailing point") << "5." << intermediate;
        QTest::newRow("negative") << "-1.5" << invalid;
        QTest::newRow("half exponent") << "1e" << invalid;
        QTest::newRow("exponent") << "1e3" << intermediate;
        // The largest double is about 1.8e308, so this overflows.
        QTest::newRow("above the largest") << "1e309" << invalid;
        // Number parsers often take nan and inf as words, but the field must refuse both.
        QTest::newRow("not a number") << "nan" << invalid;
        QTest::newRow("infinity") << "inf" << invalid;
        QTest::newRow("plus") << "+1" << invalid;
    }

    void double_field_with_a_positive_minimum()
    {
        QFETCH(QString, input);
        QFETCH(QValidator::State, state);
        const numeric_validator<double> validator(std::numeric_limits<double>::min(),
                                                  std::numeric_limits<double>::max());
        QCOMPARE(check_text(validator, input), state);
    }

    void ipv4_field_admits_dotted_bytes_data()
    {
        add_state_columns();
        QTest::newRow("empty") << "" << intermediate;
        QTest::newRow("complete") << "1.2.3.4" << intermediate;
        QTest::newRow("fifth part") << "1.2.3.4.5" << invalid;
        QTest::newRow("part above 255") << "256.1" << invalid;
        // Empty parts are tolerated, so a user can clear one part while the dots stay in place.
        QTest::newRow("empty part") << "1..2" << intermediate;
        QTest::newRow("dots only") << "..." << intermediate;
        // A part may have at most three digits. 0001 is refused for its length although its value
        // is 1, while 001 below passes.
        QTest::newRow("four digits") << "0001.2" << invalid;
        QTest::newRow("leading zeros") << "001.2" << intermediate;
        QTest::newRow("sign") << "+1.2" << invalid;
        QTest::newRow("letter") << "1.a" << invalid;
    }

    void ipv4_field_admits_dotted_bytes()
    {
        QFETCH(QString, input);
        QFETCH(QValidator::State, state);
        const zar::zel::ipv4_validator validator;
        QCOMPARE(check_text(validator, input), state);
    }

    void mac_field_admits_hex_bytes_data()
    {
        add_state_columns();
        QTest::newRow("empty") << "" << intermediate;
        QTest::newRow("three parts, mixed case") << "aa:BB:0c" << intermediate;
        // Six parts are the default length: all six filled is Acceptable, and a seventh is
        // refused.
        QTest::newRow("complete") << "aa:bb:cc:dd:ee:ff" << acceptable;
        QTest::newRow("seventh part") << "aa:bb:cc:dd:ee:ff:00" << invalid;
        QTest::newRow("three digits") << "abc" << invalid;
        // Five colons delimit six empty parts, which is the right count but not yet an address.
        QTest::newRow("colons alone") << ":::::" << intermediate;
        QTest::newRow("last part empty") << "aa:bb:cc:dd:ee:" << intermediate;
        QTest::newRow("not hex") << "ag" << invalid;
        QTest::newRow("one digit parts") << "1:a" << intermediate;
        QTest::newRow("sign") << "+1" << invalid;
    }

    void mac_field_admits_hex_bytes()
    {
        QFETCH(QString, input);
        QFETCH(QValidator::State, state);
        const zar::zel::mac_address_validator validator;
        QCOMPARE(check_text(validator, input), state);
    }

    // The octet count sets both limits. With 8, the six-part address that was complete by default
    // is only Intermediate, and the ninth part is the first one refused.
    void mac_field_of_eight_octets()
    {
        zar::zel::mac_address_validator validator;
        validator.octets = 8;
        QCOMPARE(check_text(validator, "aa:bb:cc:dd:ee:ff"), intermediate);
        QCOMPARE(check_text(validator, "aa:bb:cc:dd:ee:ff:00:11"), acceptable);
        QCOMPARE(check_text(validator, "aa:bb:cc:dd:ee:ff:00:11:22"), invalid);
        // Only a whole address is acceptable, so an editor never commits one with a part missing.
        QCOMPARE(check_text(validator, ":::::::"), intermediate);
        // Seven parts are filled, and the last colon opens an eighth that is still empty.
        QCOMPARE(check_text(validator, "64:F9:C0:00:00:00:00:"), intermediate);
    }
};

ZAR_QTEST(validators_test)
#include "validators_test.moc"
