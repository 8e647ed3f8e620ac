#pragma once

#include <QValidator>

namespace zar::zel {

// Admits up to four dot-separated decimal parts of 0 to 255; never Acceptable.
class ipv4_validator : public QValidator {
    Q_OBJECT

public:
    explicit ipv4_validator(QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
};

} // namespace zar::zel
