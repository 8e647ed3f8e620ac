#pragma once

#include "app/editor/address_setting.hpp"

namespace zar::zel {

// A colon-separated hardware address of six bytes; each part is stored as two digits, missing ones
// as "00" ("1:a" stores "01:0a:00:00:00:00").
class mac_address_setting : public address_setting {
public:
    using address_setting::address_setting;

protected:
    QValidator* make_validator(QObject* parent) const override;
    QString complete(const QString& text) const override;
};

} // namespace zar::zel
