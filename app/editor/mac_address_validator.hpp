#pragma once

#include <QValidator>
#include <cstdint>

namespace zar::zel {

// Admits colon-separated hexadecimal bytes; Acceptable once all `octets` parts are there, each
// holding a byte, so that an editor commits only a whole address.
class mac_address_validator : public QValidator {
    Q_OBJECT

public:
    explicit mac_address_validator(QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

    std::uint64_t octets = 6;
};

} // namespace zar::zel
