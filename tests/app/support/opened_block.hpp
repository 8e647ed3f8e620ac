#pragma once

class QWidget;

namespace zar::zel {
class collapsible_section;
}

namespace zar::test_support {

// Whether the strip under the block's title holds all of its content, with nothing left to scroll
// to and nothing above it cut short, up to the scrolling page or the window.
bool shows_its_content_whole(const zar::zel::collapsible_section& block);

// Waits until every block under `root` has stopped sliding and each open one shows its content
// whole: the layout follows an animation's last step only on a later turn of the event loop. A
// block that never gets there fails the running test.
void wait_for_blocks_to_settle(const QWidget& root);

} // namespace zar::test_support
