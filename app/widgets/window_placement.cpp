#include "app/widgets/window_placement.hpp"

#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace zar::zel {
namespace {

// `start` moved so that `length` from it stays within [low, high], or `low` when it cannot.
int kept_within(int start, int length, int low, int high)
{
    return std::max(low, std::min(start, high - length + 1));
}

} // namespace

void place_over(QWidget& window, const QWidget& owner)
{
    const QWidget* main = owner.window();
    const QRect area = main->screen()->availableGeometry();
    // Makes the window, so the frame the system adds to it counts where the system tells it early.
    window.winId();
    QRect frame = window.frameGeometry();
    frame.moveCenter(main->frameGeometry().center());
    // A window's move places its frame's top left corner.
    window.move(kept_within(frame.left(), frame.width(), area.left(), area.right()),
                kept_within(frame.top(), frame.height(), area.top(), area.bottom()));
}

} // namespace zar::zel
