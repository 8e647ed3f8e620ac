#pragma once

namespace zar::zel {
class collapsible_section;
}

namespace zar::test_support {

// Whether the strip under the block's title holds all of its content, with nothing left to scroll
// to and nothing above it cut short, up to the scrolling page or the window.
bool shows_its_content_whole(const zar::zel::collapsible_section& block);

} // namespace zar::test_support
