#pragma once

class QWidget;

namespace zar::zel {

// Centres the top-level `window` over `owner`'s window and keeps it wholly inside the available area
// of the screen that window is on; a window larger than that area keeps its top left corner on it.
// Left to the system, a window without a parent opens wherever the system puts it, partly off the
// screen at times, and a dialog centred over a large main window may run over the screen's edge.
void place_over(QWidget& window, const QWidget& owner);

} // namespace zar::zel
