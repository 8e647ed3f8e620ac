#pragma once

#include "app/editor/network_settings.hpp"
#include "core/network/net_enables.hpp"
#include "core/value/value.hpp"

#include <QWidget>
#include <cstdint>
#include <string>

namespace zar::test_support {

// One 16-bit network-enable word over a node of its own.
struct enable_word {
    explicit enable_word(std::uint64_t bits = 0) : node(bits) { enables.add(&node, 16); }
    enable_word(const enable_word&) = delete;
    enable_word& operator=(const enable_word&) = delete;

    core::value node;
    core::net_enables enables;
};

// A network form drawn as a plain widget.
class plain_network : public zel::network_settings {
public:
    explicit plain_network(const std::string& id) : network_settings(id, value_type::object, nullptr) {}

    ui_type get_ui_type() const override { return ui_type::custom; }
    QWidget* init_ui(QWidget* parent) override { return new QWidget(parent); }
};

} // namespace zar::test_support
