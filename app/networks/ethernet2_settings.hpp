#pragma once

#include "app/editor/network_settings.hpp"

#include <QStringList>
#include <array>
#include <string>
#include <vector>

class QLabel;

namespace zar::zel {

class ethernet_link_speed_setting;
class form;
class form_header;

// The form of one Ethernet port: link speed and duplex, IPv4 settings behind a TCP/IP switch and,
// as the model page asks, device hosting, the PHY link mode, MAC spoofing, the hardware frame packer
// with its stream and a 10BASE-T1S group. While the device is reached over this very port
// (`flags.comm_in_use`), its link settings and its network enable are locked.
class ethernet2_settings : public network_settings {
public:
    // Bits of the options mask.
    static constexpr int device_hosting = 1;
    static constexpr int link_mode = 2;
    static constexpr int status_rows = 4;
    static constexpr int no_link_speed = 8;

    // Bits of the 10BASE-T1S options mask; the five number rows are always shown.
    static constexpr int t1s_plca = 1;
    static constexpr int t1s_csma = 2;
    static constexpr int t1s_termination = 4;
    static constexpr int t1s_special_symbols = 8;
    static constexpr int t1s_beacons = 16;
    // Needs t1s_disable_decoder, whose box it depends on.
    static constexpr int t1s_frame_priority = 32;
    static constexpr int t1s_disable_decoder = 64;

    ethernet2_settings(const std::string& id, const QStringList& link_speeds, core::value* value, int options);
    // With the default link-speed list.
    ethernet2_settings(const std::string& id, core::value* value, int options);

    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;

    // Whether the port's settings may be edited at all.
    virtual bool configurable() const { return true; }

    // The setters run before the form is drawn and only store.
    void set_frame_packer(core::value* enable);
    void set_mac_spoofing(core::value* spoof_address, core::value* enable);
    void set_frame_packer_stream(core::value* enable, core::value* dest_mac);
    void set_t1s(core::value* record, int options);

    // Whether the device is reached over this port; read again at every check.
    bool read_in_use();

    QStringList link_speeds;
    int options;
    core::value* t1s = nullptr;
    bool t1s_shown = false;
    int t1s_options = 31;
    core::value* spoof_address = nullptr;
    core::value* mac_spoofing_enable = nullptr;
    core::value* frame_packer_enable = nullptr;
    core::value* stream_enable = nullptr;
    core::value* stream_dest_mac = nullptr;
    QWidget* t1s_row = nullptr;
    QWidget* frame_priority_row = nullptr;
    bool in_use = false;
    std::array<QLabel*, 2> status_labels{};
    ethernet_link_speed_setting* link_speed = nullptr;
    generic_setting* disable_t1s_decoder = nullptr;

private:
    // The settings of the form, made once.
    struct parts {
        generic_setting* tcp_ip = nullptr;
        std::vector<generic_setting*> ip_rows;
        generic_setting* frame_packer = nullptr;
        generic_setting* streaming = nullptr;
        generic_setting* device_hosting = nullptr;
        generic_setting* link_mode = nullptr;
        generic_setting* mac_spoofing = nullptr;
        generic_setting* spoof_mac = nullptr;
        generic_setting* streaming_mac = nullptr;
        std::vector<generic_setting*> t1s_rows;
        std::vector<generic_setting*> frame_priority_rows;
    };

    void make_parts();
    void make_link_parts();
    void make_frame_packer_parts();
    void make_t1s_parts();
    void fill_header(form_header* header) const;
    void add_body(form* card);
    void add_notes(form* card);
    generic_setting::condition when_configurable() const;
    generic_setting::condition when_linkable();

    parts parts_;
    bool made_ = false;
};

} // namespace zar::zel
