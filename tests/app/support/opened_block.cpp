/*
 * Checks that an expanded section is fully visible, both inside its own scroll strip and within
 * the widgets around it, and waits for sections to reach that state once their animations end.
 */
#include "tests/app/support/opened_block.hpp"

#include "app/widgets/collapsible_section.hpp"

#include <QParallelAnimationGroup>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace zar::test_support {
namespace {

// Whether `w` is the viewport of a scroll area, which shows the rest of what it holds by scrolling.
bool is_viewport(const QWidget* w)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
    return area != nullptr && area->viewport() == w;
}

const QScrollArea* content_strip(const zar::zel::collapsible_section& block)
{
    // Only direct children count, so a scroll area inside the section's content is not mistaken
    // for the strip.
    return block.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

bool shows_its_content_whole(const zar::zel::collapsible_section& block)
{
    const QScrollArea* strip = content_strip(block);
    // The strip must be as tall as the content wants to be and have nothing left to scroll.
    if (strip == nullptr || block.content() == nullptr ||
        strip->viewport()->height() < block.content()->sizeHint().height() ||
        strip->verticalScrollBar()->maximum() != 0)
        return false;
    // Climbs from the strip and requires each parent to contain its child's rectangle. It stops
    // below a viewport, where scrolling reaches the rest, or at the window; the window test comes
    // first because a window may have no parent.
    for (const QWidget* w = strip; !w->isWindow() && !is_viewport(w->parentWidget()); w = w->parentWidget()) {
        if (!w->parentWidget()->rect().contains(w->geometry()))
            return false;
    }
    return true;
}

void wait_for_blocks_to_settle(const QWidget& root)
{
    for (auto* block : root.findChildren<zar::zel::collapsible_section*>()) {
        // The animation must stop first, as heights still change while it runs. A failed QTRY
        // check returns from this function, so later blocks are then not examined.
        QTRY_COMPARE(block->animation()->state(), QAbstractAnimation::Stopped);
        if (block->is_expanded())
            QTRY_VERIFY(shows_its_content_whole(*block));
    }
}

} // namespace zar::test_support
