/*
 * Checks the form for one number, a shift counted in steps of 6.4μs: what the line edit accepts,
 * what it stores while the user types, and the time shown beside it. The fixture owns the stored
 * value, and the section edits it through a pointer, so a test types keys and compares the value
 * right after. Showing a value and typing one obey different rules: a stored number out of range
 * or of another type is shown without being rewritten, while a typed number out of range is
 * refused and reported.
 */
#include "app/networks/iso15765.hpp"
#include "app/pages/settings_page.hpp"
#include "tests/app/editor/editor_fixtures.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

using zar::core::value;
using zar::test_support::s;
using zar::test_support::u;

namespace {

// The section on its own page over one stored offset.
struct offset_page {
    // The field is declared before the section, whose initializer takes its address, and the page
    // comes last so that its widgets are destroyed before the settings behind them.
    explicit offset_page(value stored = s(0)) : field(std::move(stored))
    {
        page.reset(static_cast<zar::zel::settings_page*>(section.init(nullptr)));
        page->refresh();
    }

    // The cast and front() rely on the section having exactly one child, which the first test
    // checks.
    zar::zel::iso15765_offset* row() { return static_cast<zar::zel::iso15765_offset*>(section.children.front().get()); }
    QLineEdit* edit() { return row()->edit; }
    QString result() { return row()->result->text(); }

    value field;
    zar::zel::iso15765 section{&field};
    std::unique_ptr<zar::zel::settings_page> page;
};

} // namespace

class iso15765_form_test : public QObject {
    Q_OBJECT

private slots:
    void the_section_has_one_described_row()
    {
        offset_page p;
        QCOMPARE(p.section.id, std::string("ISO15765-2"));
        QCOMPARE(p.section.get_ui_type(), zar::zel::generic_setting::ui_type::section);
        QCOMPARE(p.section.get_value_type(), zar::zel::generic_setting::value_type::integer);
        QCOMPARE(p.section.children.size(), std::size_t{1});
        QCOMPARE(p.row()->id, std::string("IFS Shift Register (μs)"));
        QCOMPARE(p.row()->description, std::string("This value is added to the received Inner Frame Spacing\n"
                                                   "for USDT frames transmitted from Kinlet.\n"
                                                   "Each increment represents 6.4μs. Range: [-1563, 1563]"));
        // The row holds the address of the field itself, so typing changes the stored value
        // without a separate save step.
        QCOMPARE(p.row()->value.get(), &p.field);
    }

    // The Sennet stores the shift unsigned: a negative one could never be written.
    void an_unsigned_offset_takes_no_negative_shift()
    {
        value field = u(12);
        zar::zel::iso15765 section(&field, true);
        std::unique_ptr<zar::zel::settings_page> page(static_cast<zar::zel::settings_page*>(section.init(nullptr)));
        page->refresh();
        auto* row = static_cast<zar::zel::iso15765_offset*>(section.children.front().get());
        QCOMPARE(row->edit->text(), QString("12"));
        // The unsigned form keeps its text when a minus is typed.
        QTest::keyClicks(row->edit, "-");
        QCOMPARE(row->edit->text(), QString("12"));
        row->edit->setText("1563");
        // The number is stored with an unsigned type too; the signed form stores the same text as
        // a signed value.
        QCOMPARE(field, u(1563));
        // refusal gives back an optional that holds something when the row rejects the value:
        // -1563 is rejected here, 0 is accepted.
        QVERIFY(zar::test_support::refusal(*row, s(-1563)).has_value());
        QVERIFY(!zar::test_support::refusal(*row, u(0)).has_value());
        QVERIFY(row->description.ends_with("Range: [0, 1563]"));
    }

    // The field shows what the device holds, marked beyond its range; a typed number it refuses is told.
    void a_number_beyond_the_range_is_shown_marked_and_a_typed_one_told()
    {
        offset_page p(s(2000));
        // The number is shown in full and not cut to 1563, and showing it does not change the
        // field either.
        QCOMPARE(p.edit()->text(), QString("2000"));
        QVERIFY(p.edit()->property("outside_range").toBool());
        QCOMPARE(p.edit()->toolTip(), QString("2000 is outside -1563 to 1563"));
        QCOMPARE(p.field, s(2000));
        p.edit()->clear();
        QVERIFY(!p.edit()->property("outside_range").toBool());
        // The first three digits give 200, which fits. The last zero would make 2000, so that key
        // is refused: the field keeps 200, while the mark and the tooltip report the number the
        // user tried to type.
        QTest::keyClicks(p.edit(), "2000");
        QCOMPARE(p.field, s(200));
        QVERIFY(p.edit()->property("outside_range").toBool());
        QCOMPARE(p.edit()->toolTip(), QString("2000 is outside -1563 to 1563"));
        // Any accepted edit ends the report: 200 becomes 20, which is in range, so mark and
        // tooltip go.
        QTest::keyClick(p.edit(), Qt::Key_Backspace);
        QCOMPARE(p.field, s(20));
        QVERIFY(!p.edit()->property("outside_range").toBool());
        QVERIFY(p.edit()->toolTip().isEmpty());
    }

    void the_description_keeps_its_three_lines_whole()
    {
        offset_page p;
        p.page->resize(1280, 900);
        // The label gets its final width only once the window is laid out, so the widths are
        // compared after the window is exposed.
        p.page->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.page.get()));
        const QString text = QString::fromStdString(p.row()->description);
        QLabel* description = nullptr;
        // The label is found by its text, the whole description with its line breaks.
        for (auto* label : p.page->findChildren<QLabel*>())
            if (label->text() == text)
                description = label;
        QVERIFY(description != nullptr);
        // A line wider than its label would wrap in the middle.
        for (const QString& line : text.split('\n'))
            QVERIFY2(description->fontMetrics().horizontalAdvance(line) <= description->contentsRect().width(),
                     qPrintable(line));
    }

    void typing_stores_the_number_and_shows_its_time_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QString>("time");
        QTest::newRow("largest") << "1563"
                                 << "1563" << qint64{1563} << " x 6.4μs = 10003.2μs";
        QTest::newRow("smallest") << "-1563"
                                  << "-1563" << qint64{-1563} << " x 6.4μs = -10003.2μs";
        QTest::newRow("zero") << "0"
                              << "0" << qint64{0} << " x 6.4μs = 0.0μs";
        QTest::newRow("ten") << "10"
                             << "10" << qint64{10} << " x 6.4μs = 64.0μs";
        // Each key is judged on its own: 156 is accepted, the 4 that would make 1564 is dropped,
        // and 156 x 6.4 = 998.4 remains.
        QTest::newRow("one too many") << "1564"
                                      << "156" << qint64{156} << " x 6.4μs = 998.4μs";
        QTest::newRow("one too few") << "-1564"
                                     << "-156" << qint64{-156} << " x 6.4μs = -998.4μs";
        // A minus alone must be accepted, or no negative number could be typed; until a digit
        // follows it counts as 0.
        QTest::newRow("lone minus") << "-"
                                    << "-" << qint64{0} << " x 6.4μs = 0.0μs";
        // The letter is dropped and typing goes on behind it, so 12 is stored and 12 x 6.4 = 76.8.
        QTest::newRow("letters") << "1a2"
                                 << "12" << qint64{12} << " x 6.4μs = 76.8μs";
    }

    void typing_stores_the_number_and_shows_its_time()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(qint64, stored);
        QFETCH(QString, time);
        // 77 is none of the expected numbers, so a field that was never written cannot pass.
        offset_page p(s(77));
        p.edit()->clear();
        QTest::keyClicks(p.edit(), typed);
        QCOMPARE(p.edit()->text(), shown);
        QCOMPARE(p.field, s(stored));
        QCOMPARE(p.result(), time);
    }

    void a_cleared_field_stores_zero_and_stays_empty_on_return()
    {
        offset_page p(s(-5));
        p.edit()->clear();
        QCOMPARE(p.field, s(0));
        // Return must not fill in the stored 0: an empty field and a lone minus both stay as
        // typed, although each stands for 0.
        QTest::keyClick(p.edit(), Qt::Key_Return);
        QCOMPARE(p.edit()->text(), QString());
        QTest::keyClicks(p.edit(), "-");
        QTest::keyClick(p.edit(), Qt::Key_Return);
        QCOMPARE(p.edit()->text(), QString("-"));
        QCOMPARE(p.field, s(0));
    }

    void showing_reads_the_field_as_a_signed_16_bit_number_data()
    {
        QTest::addColumn<value>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("time");
        QTest::newRow("signed") << s(-1563) << "-1563"
                                << " x 6.4μs = -10003.2μs";
        QTest::newRow("unsigned") << u(1563) << "1563"
                                  << " x 6.4μs = 10003.2μs";
        QTest::newRow("zero") << u(0) << "0"
                              << " x 6.4μs = 0.0μs";
        // The fraction is cut off, not rounded, and the time follows the number shown: -12 x 6.4 =
        // -76.8.
        QTest::newRow("double toward zero") << value(-12.9) << "-12"
                                            << " x 6.4μs = -76.8μs";
        // The low 16 bits are read as a signed number: 65535 - 65536 = -1.
        QTest::newRow("unsigned 16-bit word") << u(65535) << "-1"
                                              << " x 6.4μs = -6.4μs";
    }

    void showing_reads_the_field_as_a_signed_16_bit_number()
    {
        QFETCH(value, stored);
        QFETCH(QString, shown);
        QFETCH(QString, time);
        offset_page p(stored);
        QCOMPARE(p.edit()->text(), shown);
        QCOMPARE(p.result(), time);
        // Reading converts only what is shown; the field still holds -12.9 or 65535 afterwards.
        QCOMPARE(p.field, stored);
    }

    void a_text_in_the_field_shows_zero_and_a_warning()
    {
        // The log has to exist before the page is built, because the warning comes while the page
        // is first shown.
        zar::test_support::warning_log warnings;
        offset_page p(value("ten"));
        QCOMPARE(p.edit()->text(), QString("0"));
        QCOMPARE(warnings.lines.size(), std::size_t{1});
        QCOMPARE(p.field, value("ten"));
    }

    void editing_finished_shows_the_stored_number_again()
    {
        offset_page p(s(3));
        p.edit()->setText("0012");
        QCOMPARE(p.field, s(12));
        // The signal is emitted by hand, so the test needs no keyboard focus. The text is then
        // rebuilt from the stored 12, which drops the leading zeros.
        emit p.edit()->editingFinished();
        QCOMPARE(p.edit()->text(), QString("12"));
    }
};

ZAR_QTEST(iso15765_form_test)
#include "iso15765_form_test.moc"
#include "tests/app/support/setting_lookup.hpp"
