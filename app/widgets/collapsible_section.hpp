#pragma once

#include <QWidget>
#include <functional>

class QGridLayout;
class QParallelAnimationGroup;
class QScrollArea;
class QToolButton;

namespace zar::zel {

// A block that opens and closes with a short animation under a title button. Its content is made
// by the creator the first time it is needed.
class collapsible_section : public QWidget {
    Q_OBJECT

public:
    using creator = std::function<QWidget*(QWidget* parent)>;

    collapsible_section(const QString& title, creator content_creator, QWidget* parent = nullptr);

    // Neither changes the button's checked state.
    void expand();
    void collapse();
    // Runs once; later calls do nothing.
    void build_content();

    bool is_expanded() const { return expanded_; }
    QWidget* content() const { return content_; }
    QToolButton* toggle_button() const { return toggle_; }
    QParallelAnimationGroup* animation() const { return animation_; }

public slots:
    void on_press(bool checked);

private:
    void set_animation_range();

    QGridLayout* grid_;
    QToolButton* toggle_;
    QParallelAnimationGroup* animation_;
    QScrollArea* content_area_;
    QWidget* content_ = nullptr;
    creator content_creator_;
    bool expanded_ = false;
};

} // namespace zar::zel
