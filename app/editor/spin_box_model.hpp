#pragma once

#include <QObject>
#include <QString>

namespace zar::zel {

// The signal side of a spin_box, which as a template cannot declare signals itself.
class spin_box_model : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void text_changed(QString text);
};

} // namespace zar::zel
