/*
 * Exercises toast messages through a real main window: their look, their limit of ten, their
 * timing, their stacking and their removal. Tests raise toasts with show_popup and then inspect
 * them through the static popup_message::shown(), which lists them oldest first. That list and
 * popup_message::timing() are shared by the whole process, so the timing is reset around each test
 * and toasts go away with the window that owns them. Windows are built without devices.
 */
#include "app/application/application.hpp"
#include "app/shell/main_window.hpp"
#include "app/toasts/popup_message.hpp"
#include "tests/app/support/no_devices.hpp"
#include "tests/app/support/qtest_registry.hpp"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace std::chrono_literals;
using zar::zel::main_window;
using zar::zel::popup_message;

namespace {

// The cast is unchecked, so it relies on shown() holding nothing but popup_message objects. The
// index must be below the current count; 0 is the oldest toast.
popup_message* toast(int index)
{
    return static_cast<popup_message*>(popup_message::shown().at(index));
}

QStringList shown_texts()
{
    QStringList texts;
    for (QWidget* shown : popup_message::shown())
        texts << shown->findChild<QLabel*>()->text();
    return texts;
}

// Checks that the window's toasts stack upwards from 12 px off its bottom-right corner.
void verify_stacked(const main_window& window)
{
    // QRect's right() and bottom() are one less than x + width and y + height, hence the + 1
    // below. In a window 700 high the oldest toast must end at 688; if it is 30 high its top is
    // 658, so the next must end at 646.
    int bottom = window.height() - 12;
    for (QWidget* shown : popup_message::shown()) {
        QCOMPARE(shown->geometry().right() + 1, window.width() - 12);
        QCOMPARE(shown->geometry().bottom() + 1, bottom);
        bottom = shown->y() - 12;
    }
}

} // namespace

class popup_message_test : public QObject {
    Q_OBJECT

private slots:
    void init() { popup_message::timing() = {}; }
    void cleanup()
    {
        // Qt Test runs this after a failed test too, so a replaced clock or shortened times never
        // reach the next test.
        popup_message::timing() = {};
        zar::zel::application::instance().devices().clear();
    }

    void toast_shows_its_text_as_plain_text_in_its_layout()
    {
        main_window window(nullptr, zar::test_support::without_devices());
        window.show_popup("<b>Imported</b> <img src=\"file:///etc/hostname\">");
        QCOMPARE(popup_message::shown().size(), 1);
        popup_message* shown = toast(0);
        QCOMPARE(shown->objectName(), QString("PopupMessage"));
        QCOMPARE(shown->parentWidget(), &window);
        QVERIFY(!shown->isWindow());
        // The window itself is never shown here, so plain isVisible() would be false.
        QVERIFY(shown->isVisibleTo(&window));
        QCOMPARE(shown->layout()->contentsMargins(), QMargins(12, 8, 12, 8));
        auto* label = shown->findChild<QLabel*>();
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), QString("<b>Imported</b> <img src=\"file:///etc/hostname\">"));
        QCOMPARE(label->font().pointSize(), 10);
        QCOMPARE(label->font().weight(), QFont::Bold);
        QCOMPARE(shown->timer()->interval(), 2000);
        QVERIFY(shown->timer()->isActive());
        QVERIFY(shown->animation() == nullptr);
    }

    void style_sheet_rules_for_the_toast_name_apply()
    {
        qApp->setStyleSheet("QWidget#PopupMessage QLabel { color: #123456; }");
        main_window window(nullptr, zar::test_support::without_devices());
        window.show_popup("Settings have been read from the device.");
        auto* label = toast(0)->findChild<QLabel*>();
        // Style sheet colours reach the palette when the widget is polished, which would otherwise
        // wait until it is first shown.
        label->ensurePolished();
        const QColor text = label->palette().color(QPalette::WindowText);
        // Reset before the comparison, because a failing QCOMPARE returns at once and would leave
        // the sheet on the application for later tests.
        qApp->setStyleSheet(QString());
        QCOMPARE(text.name(), QString("#123456"));
    }

    void eleven_requests_show_ten_toasts()
    {
        main_window window(nullptr, zar::test_support::without_devices());
        QStringList expected;
        for (int i = 1; i <= 11; ++i) {
            window.show_popup(QString("toast %1").arg(i));
            // The eleventh request is dropped; it neither replaces the oldest toast nor leaves a
            // hidden child in the window.
            if (i <= 10)
                expected << QString("toast %1").arg(i);
        }
        QCOMPARE(shown_texts(), expected);
        QCOMPARE(window.findChildren<popup_message*>().size(), 10);
    }

    void each_new_toast_gives_the_older_ones_more_time()
    {
        // Shared ownership keeps the time point valid for as long as the static timing holds the
        // lambda, even after this function returns.
        auto now = std::make_shared<std::chrono::steady_clock::time_point>();
        popup_message::timing().clock = [now] { return *now; };
        const auto start = *now;
        main_window window(nullptr, zar::test_support::without_devices());
        window.show_popup("A");
        *now += 500ms;
        window.show_popup("B");
        // A was due at 2000 ms and gains 2000 from B, giving 4000; B, raised at 500, is due at
        // 2500. The timers hold what remains at 500: 3500 and 2000.
        QCOMPARE(toast(0)->fade_due() - start, std::chrono::steady_clock::duration(4000ms));
        QCOMPARE(toast(1)->fade_due() - start, std::chrono::steady_clock::duration(2500ms));
        QCOMPARE(toast(0)->timer()->interval(), 3500);
        QCOMPARE(toast(1)->timer()->interval(), 2000);
        *now += 1000ms;
        window.show_popup("C");
        // C arrives at 1500, so A and B each gain another 2000 and C is due at 3500.
        QCOMPARE(toast(0)->fade_due() - start, std::chrono::steady_clock::duration(6000ms));
        QCOMPARE(toast(1)->fade_due() - start, std::chrono::steady_clock::duration(4500ms));
        QCOMPARE(toast(2)->fade_due() - start, std::chrono::steady_clock::duration(3500ms));
    }

    void toasts_fade_and_go_away_by_themselves()
    {
        popup_message::timing().lifetime = 1ms;
        popup_message::timing().extension = 1ms;
        popup_message::timing().fade = 1ms;
        main_window window(nullptr, zar::test_support::without_devices());
        window.show_popup("A");
        window.show_popup("B");
        const QPointer<popup_message> first = toast(0);
        const QPointer<popup_message> second = toast(1);
        QTRY_VERIFY(popup_message::shown().isEmpty());
        // Leaving the list and being deleted are awaited separately. The window is still alive, so
        // it is not the parent that deletes them.
        QTRY_VERIFY(first.isNull() && second.isNull());
    }

    void a_fading_toast_still_counts_and_keeps_its_place()
    {
        main_window window(nullptr, zar::test_support::without_devices());
        window.resize(900, 700);
        window.show_popup("fading");
        toast(0)->fade_out();
        QCOMPARE(toast(0)->animation()->duration(), 800);
        QCOMPARE(toast(0)->animation()->easingCurve().type(), QEasingCurve::InQuad);
        QCOMPARE(toast(0)->animation()->propertyName(), QByteArray("opacity"));
        // The fading toast takes one of the ten places, so only nine of these requests are shown.
        for (int i = 0; i < 10; ++i)
            window.show_popup("new");
        QCOMPARE(popup_message::shown().size(), 10);
        QCOMPARE(shown_texts().first(), QString("fading"));
        // Its fade is not started again by the newer toasts.
        QVERIFY(!toast(0)->timer()->isActive());
        verify_stacked(window);
    }

    void toasts_follow_the_window_corner_after_a_resize()
    {
        main_window window(nullptr, zar::test_support::without_devices());
        window.resize(900, 700);
        window.show_popup("Settings have been read from the device.");
        window.show_popup("Exported device settings for Orvix TOVEN 2");
        window.show_popup("short");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        verify_stacked(window);
        window.resize(1300, 900);
        // Without this check, a resize that had no effect would still pass the next one, which
        // measures against the window's current size.
        QCOMPARE(window.size(), QSize(1300, 900));
        verify_stacked(window);
    }

    void a_window_destroyed_with_its_toasts_leaves_none_behind()
    {
        {
            main_window first(nullptr, zar::test_support::without_devices());
            first.show_popup("one");
            first.show_popup("two");
        }
        // The list is static and outlives the window, so an entry left in it would point to a
        // destroyed toast and push the next window's first toast out of its corner.
        QVERIFY(popup_message::shown().isEmpty());
        main_window second(nullptr, zar::test_support::without_devices());
        second.resize(800, 600);
        second.show_popup("three");
        QCOMPARE(shown_texts(), QStringList{"three"});
        verify_stacked(second);
    }
};

ZAR_QTEST(popup_message_test)
#include "popup_message_test.moc"
