#pragma once

#include <QWidget>

namespace zar::zel {

// Any screen the page viewer can show; the viewer recognises one with qobject_cast.
class page : public QWidget {
    Q_OBJECT

public:
    explicit page(QWidget* parent = nullptr);

    // Called once by the device view right after it made the page.
    virtual void load();
    // Called every time the page is brought to the front.
    virtual void refresh();
    // The name the page is filed and listed under.
    virtual const char* page_name() const;
};

} // namespace zar::zel
