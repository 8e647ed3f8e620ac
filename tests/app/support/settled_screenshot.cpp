#include "tests/app/support/settled_screenshot.hpp"

#include "app/widgets/collapsible_section.hpp"
#include "tests/app/support/opened_block.hpp"
#include "tests/app/support/screenshot.hpp"

#include <QParallelAnimationGroup>
#include <QTest>

namespace zar::test_support {

void save_settled_screenshot(QWidget& window, const QString& name)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The layout follows the animation's last step only on a later turn of the event loop.
    for (auto* block : window.findChildren<zar::zel::collapsible_section*>()) {
        QTRY_COMPARE(block->animation()->state(), QAbstractAnimation::Stopped);
        if (block->is_expanded())
            QTRY_VERIFY(shows_its_content_whole(*block));
    }
    save_screenshot(window, name);
}

} // namespace zar::test_support
