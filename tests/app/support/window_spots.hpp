#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

class QWidget;

namespace zar::test_support {

// Where a test puts the main window before the program opens a window of its own over it.
struct window_spot {
    enum class expected { centred_over_main, at_top_left, at_bottom_right };

    const char* what;
    // The main window's centre, in the available area of its screen.
    QPoint (*centre)(const QRect& area);
    // Where the opened window's frame belongs then: centred over the main window, or pushed into
    // the area's corner as far as the area lets it go.
    expected where;
};

// The main window in the middle of the screen, and half off it at the top left and the bottom right.
extern const std::vector<window_spot> window_spots;

// Moves the main window's frame so that its centre is at `centre`.
void place_centre(QWidget& main, const QPoint& centre);

// Empty when `opened` lies wholly in the available area of the main window's screen and where `spot`
// expects it; what is wrong otherwise.
QString misplacement(const QWidget& opened, const QWidget& main, const window_spot& spot);

} // namespace zar::test_support
