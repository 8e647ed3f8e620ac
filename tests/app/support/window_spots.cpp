/*
 * Checks where a window opens relative to the main window and the screen. A test takes a spot from
 * the table, moves the main window's centre to the point it picks, opens the other window and asks
 * misplacement for a description, which is empty when the position is right.
 */
#include "tests/app/support/window_spots.hpp"

#include <QScreen>
#include <QWidget>

namespace zar::test_support {
namespace {

QString rect_text(const QRect& r)
{
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool as_expected(const QRect& frame, const QWidget& main, const QRect& area, window_spot::expected where)
{
    switch (where) {
    case window_spot::expected::centred_over_main:
        // Whole-pixel centres round, so one pixel is allowed over both axes together: an offset of
        // (1,0) passes, (1,1) adds up to 2 and fails.
        return (frame.center() - main.frameGeometry().center()).manhattanLength() <= 1;
    case window_spot::expected::at_top_left:
        return frame.topLeft() == area.topLeft();
    case window_spot::expected::at_bottom_right:
        return frame.bottomRight() == area.bottomRight();
    }
    return false;
}

} // namespace

const std::vector<window_spot> window_spots = {
    {"main window in the middle", [](const QRect& area) { return area.center(); },
     window_spot::expected::centred_over_main},
    {"main window half off at the top left", [](const QRect& area) { return area.topLeft(); },
     window_spot::expected::at_top_left},
    {"main window half off at the bottom right", [](const QRect& area) { return area.bottomRight(); },
     window_spot::expected::at_bottom_right},
};

void place_centre(QWidget& main, const QPoint& centre)
{
    // The frame is used because move positions a window by its frame's corner, title bar included.
    QRect frame = main.frameGeometry();
    frame.moveCenter(centre);
    main.move(frame.topLeft());
}

QString misplacement(const QWidget& opened, const QWidget& main, const window_spot& spot)
{
    const QRect area = main.screen()->availableGeometry();
    const QRect frame = opened.frameGeometry();
    // The opened window must lie wholly inside the available area of the main window's screen,
    // even when it is centred as expected.
    if (area.contains(frame) && as_expected(frame, main, area, spot.where))
        return {};
    return QString("%1: opened at %2 over the main window at %3 on a screen of %4")
        .arg(spot.what, rect_text(frame), rect_text(main.frameGeometry()), rect_text(area));
}

} // namespace zar::test_support
