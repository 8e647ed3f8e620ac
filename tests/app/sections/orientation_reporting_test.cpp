/*
 * Checks a form whose single check box stands for three bits of an events mask: 0x1, 0x2 and 0x8,
 * together 0xB. The box is ticked when at least one of them is set. An edit sets or clears the
 * three at once and leaves the other bits alone, while refreshing and notifying write nothing.
 */
#include "app/pages/settings_page.hpp"
#include "app/sections/orientation_reporting.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QCheckBox>
#include <QTest>
#include <memory>

using zar::core::value;
using zar::test_support::u;

namespace {

struct orientation_form {
    // Runs init, refresh and notify in that order, so a test starts with a form that has loaded
    // its field. The pointer may be null; otherwise the value must outlive the form, which writes
    // edits through it.
    explicit orientation_form(value* events) : form(events)
    {
        shown.reset(form.init(nullptr));
        form.refresh();
        form.notify();
    }

    QCheckBox* box() const { return static_cast<QCheckBox*>(form.box->widget); }

    zar::zel::orientation_reporting form;
    // Owns the widget, which init made without a parent. Being declared after the form, it is
    // destroyed before it.
    std::unique_ptr<QWidget> shown;
};

} // namespace

class orientation_reporting_test : public QObject {
    Q_OBJECT

private slots:
    void the_box_shows_any_of_the_three_bits_data()
    {
        QTest::addColumn<quint64>("events");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("0x402") << quint64{0x402} << true;
        QTest::newRow("0x4") << quint64{0x4} << false;
        QTest::newRow("0x8") << quint64{0x8} << true;
        QTest::newRow("0xB") << quint64{0xB} << true;
        QTest::newRow("0") << quint64{0} << false;
        // Bits 0 to 15 are set except the three, so the box stays clear.
        QTest::newRow("0xFFF4") << quint64{0xfff4} << false;
    }

    void the_box_shows_any_of_the_three_bits()
    {
        QFETCH(quint64, events);
        QFETCH(bool, ticked);
        value field = u(events);
        orientation_form shown(&field);
        QCOMPARE(shown.box()->isChecked(), ticked);
        // Repeated passes must not round a partial mask up: 0x402 stays 0x402 and does not become
        // 0x40B.
        for (int i = 0; i < 5; ++i) {
            shown.form.refresh();
            shown.form.notify();
        }
        QCOMPARE(field, u(events));
    }

    void an_edit_switches_the_three_bits_together_data()
    {
        QTest::addColumn<quint64>("events");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<quint64>("stored");
        QTest::newRow("untick 0x402") << quint64{0x402} << false << quint64{0x400};
        // Ticking adds the mask, 0x4 | 0xB = 0xF. Unticking removes it, 0xFFF without 0xB = 0xFF4.
        QTest::newRow("tick 0x4") << quint64{0x4} << true << quint64{0xF};
        QTest::newRow("untick 0xFFF") << quint64{0xfff} << false << quint64{0xff4};
    }

    void an_edit_switches_the_three_bits_together()
    {
        QFETCH(quint64, events);
        QFETCH(bool, tick);
        QFETCH(quint64, stored);
        value field = u(events);
        orientation_form shown(&field);
        shown.box()->setChecked(tick);
        QCOMPARE(field, u(stored));
    }

    void untick_then_tick_sets_all_three()
    {
        value field = u(0x402);
        orientation_form shown(&field);
        shown.box()->setChecked(false);
        QCOMPARE(field, u(0x400));
        shown.box()->setChecked(true);
        // The earlier partial pattern is not remembered. Only 0x2 was set at the start, but
        // ticking again sets 0x1 and 0x8 as well.
        QCOMPARE(field, u(0x40B));
    }

    void without_the_field_the_box_works_alone()
    {
        orientation_form shown(nullptr);
        QVERIFY(!shown.box()->isChecked());
        shown.box()->setChecked(true);
        QVERIFY(shown.box()->isChecked());
        QCOMPARE(shown.form.id, std::string("Orientation Reporting"));
    }
};

ZAR_QTEST(orientation_reporting_test)
#include "orientation_reporting_test.moc"
