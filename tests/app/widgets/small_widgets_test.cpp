/*
 * Checks the fonts, the combo box, the collapsible section and the home page as widgets of their
 * own. The combo box tests compare one that creates its popup late with one filled by addItems,
 * and take care to look for the popup's view before anything creates it. The section tests count
 * how often the content is built and its animation started, since both should wait for the first
 * opening. Tests that need real positions or finished layouts show a window and wait for it first.
 */
#include "app/widgets/collapsible_section.hpp"
#include "app/widgets/combo_box.hpp"
#include "app/widgets/fonts.hpp"
#include "app/widgets/home_page.hpp"
#include "tests/app/support/opened_block.hpp"
#include "tests/app/support/qtest_registry.hpp"

#include <QAbstractItemView>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using zar::test_support::shows_its_content_whole;
using zar::zel::collapsible_section;

class small_widgets_test : public QObject {
    Q_OBJECT

private:
    // Counts how often the content is made. The section keeps a reference to builds, so the
    // counter must outlive it, and a section made without a parent belongs to the caller.
    static collapsible_section* section_counting_builds(int& builds, QWidget* parent = nullptr)
    {
        return new collapsible_section(
            "Ports",
            [&builds](QWidget* parent) {
                ++builds;
                auto* content = new QWidget(parent);
                auto* layout = new QVBoxLayout(content);
                layout->addWidget(new QLabel("port 1", content));
                layout->addWidget(new QLabel("port 2", content));
                return content;
            },
            parent);
    }

private slots:
    void fonts_have_their_sizes_and_weights_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<int>("point_size");
        QTest::addColumn<int>("weight");
        // In the QFont scale 400 is normal, 500 medium and 700 bold, so a plain label is still a
        // little heavier than the default font.
        QTest::newRow("default") << zar::zel::default_font() << 10 << 400;
        QTest::newRow("title") << zar::zel::title_font() << 12 << 700;
        QTest::newRow("bold label") << zar::zel::label_font(true) << 10 << 700;
        QTest::newRow("plain label") << zar::zel::label_font(false) << 10 << 500;
    }

    void fonts_have_their_sizes_and_weights()
    {
        QFETCH(QFont, font);
        QFETCH(int, point_size);
        QFETCH(int, weight);
        QCOMPARE(font.pointSize(), point_size);
        QCOMPARE(static_cast<int>(font.weight()), weight);
        // The helpers change size and weight only; the family stays that of the application's
        // font.
        QCOMPARE(font.family(), QFont().family());
    }

    void combo_popup_opens_at_the_bottom_left_corner()
    {
        QWidget window;
        window.resize(400, 300);
        auto* box = new zar::zel::combo_box(&window);
        box->addItems({"Orvix TOVEN 2 X60001", "Brelo 4-2 Y80001", "a third entry"});
        // The last entry is made current because some styles shift the popup to lay the current
        // entry over the box. With the first entry such a shift could go unnoticed.
        box->setCurrentIndex(2);
        box->move(120, 200);
        window.show();
        // Global positions are reliable once the window is on screen, so wait for that before
        // opening the popup.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        box->showPopup();
        QWidget* popup = box->view()->window();
        QVERIFY(popup->isVisible());
        // The corner is (0, height) in the box, which is (120, 200 + height) in the window, turned
        // into screen coordinates to match the popup's own position.
        QCOMPARE(popup->pos(), box->mapToGlobal(QPoint(0, box->height())));
        box->hidePopup();
    }

    void combo_adjusts_to_its_contents()
    {
        const zar::zel::combo_box box;
        QCOMPARE(box.sizeAdjustPolicy(), QComboBox::AdjustToContents);
    }

    void fixed_list_combo_is_as_wide_as_its_items_and_makes_its_popup_when_opened()
    {
        const QStringList items{"10 Mbps", "a much longer option than the others", "1 Gbps"};
        QWidget window;
        auto* adjusting = new zar::zel::combo_box(&window);
        adjusting->addItems(items);
        auto* fixed = new zar::zel::combo_box(items, &window);
        QCOMPARE(fixed->count(), items.size());
        QCOMPARE(fixed->itemText(1), items[1]);
        QCOMPARE(fixed->currentIndex(), 0);
        // The width must match that of a box that measures its entries itself; the longest entry
        // is in the middle, so measuring the first or last would fall short.
        QCOMPARE(fixed->sizeHint(), adjusting->sizeHint());
        // Looked up among the children because calling view() would itself create the popup. For
        // the same reason view() is not used before showPopup.
        QVERIFY(fixed->findChildren<QAbstractItemView*>().isEmpty());

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Compared again after showing, when the style has been applied and may have changed the
        // measurements.
        QCOMPARE(fixed->sizeHint(), adjusting->sizeHint());
        fixed->showPopup();
        QVERIFY(fixed->view()->window()->isVisible());
        QCOMPARE(fixed->view()->window()->pos(), fixed->mapToGlobal(QPoint(0, fixed->height())));
        fixed->hidePopup();
    }

    void fixed_list_combo_takes_a_new_font_without_making_its_popup()
    {
        const QStringList items{"10 Mbps", "a much longer option than the others", "1 Gbps"};
        QFont large;
        large.setPointSize(18);
        large.setBold(true);
        QWidget window;
        auto* adjusting = new zar::zel::combo_box(&window);
        adjusting->addItems(items);
        adjusting->setFont(large);
        // Same entries in the default font, to prove that the larger font really widens the box
        // and is not ignored by both of the others.
        const auto* plain = new zar::zel::combo_box(items, &window);
        auto* fixed = new zar::zel::combo_box(items, &window);
        fixed->setFont(large);
        QVERIFY(fixed->findChildren<QAbstractItemView*>().isEmpty());
        QCOMPARE(fixed->sizeHint(), adjusting->sizeHint());
        QVERIFY(fixed->sizeHint().width() > plain->sizeHint().width());

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        fixed->showPopup();
        // The font was set before the popup existed, so it has to be handed over when the popup is
        // made.
        QCOMPARE(fixed->view()->window()->font(), large);
        fixed->hidePopup();

        // Once shown, later changes reach the popup as QComboBox hands them on.
        QFont small;
        small.setPointSize(8);
        fixed->setFont(small);
        QCOMPARE(fixed->view()->window()->font(), small);
    }

    void combo_sized_by_its_widest_item_measures_as_its_whole_list_would()
    {
        QStringList items;
        // Gives 255 entries from 0.5 to 127.5. The last is among the longest, with five
        // characters, so its width can stand for that of the whole list.
        for (int step = 1; step <= 255; ++step)
            items.append(QString::number(step * 0.5, 'g', 6));
        QFont large;
        large.setPointSize(18);
        QWidget window;
        const auto* measured = new zar::zel::combo_box(items, &window);
        auto* sized = new zar::zel::combo_box(items, &window);
        // Only this text is measured instead of all 255. The caller has to name a widest entry, or
        // the box would come out too narrow.
        sized->size_by(items.constLast());
        QCOMPARE(sized->sizeHint(), measured->sizeHint());
        QCOMPARE(sized->minimumSizeHint(), measured->minimumSizeHint());
        QVERIFY(sized->findChildren<QAbstractItemView*>().isEmpty());

        // A new font is measured again.
        const QSize before = sized->sizeHint();
        // The size has to come from the text measured anew, not from a width stored by size_by.
        sized->setFont(large);
        QVERIFY(sized->sizeHint().width() > before.width());
        QVERIFY(sized->sizeHint().height() > before.height());
    }

    void section_collapse_before_any_opening_builds_nothing()
    {
        int builds = 0;
        const std::unique_ptr<collapsible_section> section(section_counting_builds(builds));
        // Watches each change of the animation's state, so even a start that ended at once would
        // be counted.
        QSignalSpy started(section->animation(), &QAbstractAnimation::stateChanged);

        section->collapse();

        QCOMPARE(builds, 0);
        QVERIFY(section->content() == nullptr);
        QCOMPARE(started.count(), 0);
        QCOMPARE(section->toggle_button()->arrowType(), Qt::RightArrow);
    }

    void section_expanded_twice_builds_and_animates_once()
    {
        int builds = 0;
        const std::unique_ptr<collapsible_section> section(section_counting_builds(builds));
        // Counts changes to running alone, since the end of the animation sends the same signal.
        // The comparison adds 1 or 0.
        int starts = 0;
        connect(section->animation(), &QAbstractAnimation::stateChanged, this,
                [&starts](QAbstractAnimation::State now) { starts += now == QAbstractAnimation::Running; });

        section->expand();
        section->expand();

        QCOMPARE(builds, 1);
        QCOMPARE(starts, 1);
        QVERIFY(section->is_expanded());
        QCOMPARE(section->toggle_button()->arrowType(), Qt::DownArrow);
        // Expanding from code leaves the button as it was.
        QVERIFY(!section->toggle_button()->isChecked());
    }

    void section_animations_open_by_the_content_height()
    {
        int builds = 0;
        const std::unique_ptr<collapsible_section> section(section_counting_builds(builds));
        // Taken before the content is built, because this is the height the animations must start
        // from.
        const int collapsed = section->sizeHint().height();
        section->build_content();
        section->build_content();
        QCOMPARE(builds, 1);

        // The expected growth is the height the content's layout asks for plus that of the button.
        const int extra =
            section->content()->layout()->sizeHint().height() + section->toggle_button()->sizeHint().height();
        QParallelAnimationGroup* group = section->animation();
        QCOMPARE(group->animationCount(), 3);
        for (int i = 0; i < 3; ++i) {
            auto* animation = static_cast<QPropertyAnimation*>(group->animationAt(i));
            // The first two animations start at the collapsed height and the third at zero, all
            // growing by the same amount. With a collapsed height of 20 and an extra of 60 they
            // run from 20 to 80, and the third from 0 to 60.
            const int start = i < 2 ? collapsed : 0;
            QCOMPARE(animation->duration(), 50);
            QCOMPARE(animation->startValue().toInt(), start);
            QCOMPARE(animation->endValue().toInt(), start + extra);
        }
    }

    void an_opened_section_shows_tall_content_whole()
    {
        const std::unique_ptr<collapsible_section> section(new collapsible_section("Ports", [](QWidget* parent) {
            auto* content = new QWidget(parent);
            auto* layout = new QVBoxLayout(content);
            // 60 labels make the content far taller than the two used elsewhere, so a height cut
            // short would show.
            for (int port = 1; port <= 60; ++port)
                layout->addWidget(new QLabel(QString("port %1").arg(port), content));
            return content;
        }));
        section->show();
        QVERIFY(QTest::qWaitForWindowExposed(section.get()));
        section->expand();
        // The content may be clipped while the section is still opening, so its height is judged
        // after the animation stops. The second wait leaves time for the layout to follow.
        QTRY_COMPARE(section->animation()->state(), QAbstractAnimation::Stopped);
        QTRY_VERIFY(shows_its_content_whole(*section));
    }

    void section_button_press_opens_and_closes()
    {
        int builds = 0;
        const std::unique_ptr<collapsible_section> section(section_counting_builds(builds));
        QCOMPARE(section->toggle_button()->objectName(), QString("CollapsibleSettingsButton"));

        // Goes through the button as a user would, unlike the tests that call expand directly.
        section->toggle_button()->click();
        QVERIFY(section->is_expanded());
        section->toggle_button()->click();
        QVERIFY(!section->is_expanded());
        QCOMPARE(section->toggle_button()->arrowType(), Qt::RightArrow);
    }

    void home_page_shows_the_logo_300_wide()
    {
        const zar::zel::home_page page;
        QCOMPARE(page.objectName(), QString("HomePage"));
        QLabel* logo = page.logo_label();
        QCOMPARE(logo->objectName(), QString("logoLabel"));
        // An image that could not be loaded gives a null pixmap, so this separates a missing logo
        // from one scaled to a wrong width.
        QVERIFY(!logo->pixmap().isNull());
        QCOMPARE(logo->pixmap().width(), 300);
    }
};

ZAR_QTEST(small_widgets_test)
#include "small_widgets_test.moc"
