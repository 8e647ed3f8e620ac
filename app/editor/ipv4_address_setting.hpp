#pragma once

#include "app/editor/address_setting.hpp"

namespace zar::zel {

// A dotted IPv4 address; missing parts are stored as 0 ("10.1" stores "10.1.0.0").
class ipv4_address_setting : public address_setting {
public:
    using address_setting::address_setting;

protected:
    QValidator* make_validator(QObject* parent) const override;
    QString complete(const QString& text) const override;
};

} // namespace zar::zel
