#pragma once

#include <QComboBox>

namespace zar::zel {

// A combo box whose popup always opens directly under it, whatever the style would do.
class combo_box : public QComboBox {
    Q_OBJECT

public:
    // Its width follows its items whenever they change.
    explicit combo_box(QWidget* parent = nullptr);
    // Holds `items` for good, so its width follows them without adjusting on every change: adjusting
    // makes the popup up front, a dozen widgets most boxes of a page never open.
    combo_box(const QStringList& items, QWidget* parent);

    // Sizes the box by this one item's text instead of measuring every item, which for a list of
    // hundreds costs more than the rest of the page it sits on.
    void size_by(const QString& widest_item);

    void showPopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // QComboBox builds its popup to hand a new font on; a box given its font while it is built,
    // before it is shown or measured, takes it into the popup when it opens, so the many boxes of a
    // page that stay closed cost no popup.
    void changeEvent(QEvent* event) override;

private:
    bool popup_made() const;
    QSize hint_for_widest() const;

    QString widest_item_;
};

} // namespace zar::zel
