#pragma once

class QWidget;

namespace zar::zel {

class card_styled_form;
class device_steps;
class generic_setting;
class settings_page;

// The frame of a wireless BMS page that talks to the device: a busy bar above one untitled card,
// which is disabled while a device call runs unless the page names other controls.
struct wbms_page {
    settings_page* page;
    card_styled_form* card;
    device_steps* steps;
};

wbms_page make_wbms_page(generic_setting* setting, QWidget* parent);

} // namespace zar::zel
