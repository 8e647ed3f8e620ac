/*
 * Shows the state of a long operation and remembers whether it failed. Updates arrive through
 * update_status, which sets the text and then either records a failure, switches the bar to its
 * busy look or moves it. reset brings text, bar and failure mark back to the start, and the
 * constructor uses it too, so a new window and a reused one begin alike. Closing emits
 * about_to_close before the main window is enabled again.
 */
#include "app/progress/progress_window.hpp"

#include "app/application/application.hpp"
#include "app/shell/main_window.hpp"
#include "app/widgets/repolish.hpp"
#include "app/widgets/window_placement.hpp"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>
#include <cmath>

namespace zar::zel {
namespace {

constexpr const char* failed_property = "failed";

QFont sized_font(int point_size, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPointSize(point_size);
    font.setWeight(weight);
    return font;
}

void set_failed_look(QProgressBar* bar, bool failed)
{
    // Qt does not restyle a widget when a dynamic property changes, so the bar is polished again
    // to take up the new look.
    bar->setProperty(failed_property, failed);
    repolish(bar);
}

} // namespace

// The widgets of the window, built in one go. The struct holds plain pointers: each widget or
// layout is owned through its Qt parent, so deleting the form deletes none of them.
struct progress_window::form {
    QHBoxLayout* horizontal_layout;
    QWidget* widget;
    QGridLayout* grid_layout;
    QLabel* label;
    QWidget* pbar_container;
    QGridLayout* grid_layout_2;
    QProgressBar* firmware_progress;
    QLabel* status_label;

    explicit form(QWidget* window)
    {
        if (window->objectName().isEmpty())
            window->setObjectName("FWLoader");
        window->resize(400, 300);
        window->setFont(sized_font(12));
        window->setWindowTitle("FWLoader");
        horizontal_layout = new QHBoxLayout(window);
        horizontal_layout->setObjectName("horizontalLayout");
        widget = new QWidget(window);
        widget->setObjectName("widget");
        widget->setMaximumHeight(150);
        grid_layout = new QGridLayout(widget);
        grid_layout->setObjectName("gridLayout");

        label = new QLabel("Flashing firmware", widget);
        label->setObjectName("label");
        label->setFont(sized_font(13, QFont::Bold));
        label->setAlignment(Qt::AlignCenter);
        label->setMaximumHeight(25);
        label->setTextFormat(Qt::PlainText);
        grid_layout->addWidget(label, 0, 0);

        pbar_container = new QWidget(widget);
        pbar_container->setObjectName("pbarContainer");
        pbar_container->setMaximumHeight(50);
        grid_layout_2 = new QGridLayout(pbar_container);
        grid_layout_2->setObjectName("gridLayout_2");
        grid_layout_2->setSpacing(0);
        grid_layout_2->setContentsMargins(0, 0, 0, 0);
        firmware_progress = new QProgressBar(pbar_container);
        firmware_progress->setObjectName("firmwareProgress");
        firmware_progress->setValue(0);
        grid_layout_2->addWidget(firmware_progress, 0, 0);
        status_label = new QLabel(pbar_container);
        status_label->setObjectName("statusLabel");
        status_label->setMinimumHeight(16);
        status_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Status lines come from the device layer: never markup.
        status_label->setTextFormat(Qt::PlainText);
        grid_layout_2->addWidget(status_label, 1, 0);
        grid_layout->addWidget(pbar_container, 1, 0);
        horizontal_layout->addWidget(widget);
    }
};

progress_window::progress_window(const QString& title, QWidget* parent)
    : QWidget(parent), form_(std::make_unique<form>(this))
{
    reset();
    form_->label->setText(title);
}

// Defined here because the header only declares form, and unique_ptr needs the full type to delete
// it.
progress_window::~progress_window() = default;

QProgressBar* progress_window::progress_bar() const
{
    return form_->firmware_progress;
}

QLabel* progress_window::status_label() const
{
    return form_->status_label;
}

QLabel* progress_window::title_label() const
{
    return form_->label;
}

void progress_window::reset()
{
    // QProgressBar's reset puts the value one below the minimum, here -1. A bar that has seen no
    // progress can thus be told from one standing at 0.
    form_->firmware_progress->reset();
    form_->status_label->setText(QString());
    set_failed_look(form_->firmware_progress, false);
    failed_ = false;
}

void progress_window::update_status(int type, QString msg, std::optional<double> progress)
{
    form_->status_label->setText(msg);
    // A failure status shows its message and sets the flag; the bar stays as it is and the
    // progress argument is not looked at.
    if (type == failure_status) {
        failed_ = true;
        return;
    }
    // A maximum of 0 equal to the minimum makes Qt show a busy bar, used when the amount of work
    // is unknown. With a known fraction the scale is 0 to 100.
    form_->firmware_progress->setMaximum(progress ? 100 : 0);
    if (!progress)
        return;
    // Rounded to whole percent: 0.256 gives 26. A negative fraction such as -1.0 gives -100, which
    // the bar ignores as out of range and which marks the operation as failed.
    const int value = static_cast<int>(std::lround(*progress * 100.0));
    form_->firmware_progress->setValue(value);
    if (value < 0)
        mark_failed();
}

void progress_window::mark_failed()
{
    failed_ = true;
    set_failed_look(form_->firmware_progress, true);
}

void progress_window::add_cancel_button(std::function<void()> cb)
{
    auto* row = new QWidget(form_->widget);
    auto* layout = new QHBoxLayout(row);
    auto* button = new QPushButton("Cancel", row);
    button->setMaximumHeight(30);
    // Narrow, but never narrower than its text in the window's 12-point font.
    button->setMaximumWidth(std::max(60, button->sizeHint().width()));
    layout->addStretch();
    layout->addWidget(button);
    layout->addStretch();
    // The callback is moved into the connection and lives as long as the button. An empty one, the
    // default, makes the click do nothing.
    connect(button, &QPushButton::clicked, button, [cb = std::move(cb)] {
        if (cb)
            cb();
    });
    form_->grid_layout->addWidget(row, 2, 0);
}

void progress_window::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Placing only on the program's own shows keeps the position the user chose.
    if (const main_window* window = application::instance().main_window(); window != nullptr && !event->spontaneous())
        place_over(*this, *window);
    QWidget::showEvent(event);
}

void progress_window::closeEvent(QCloseEvent* event)
{
    emit about_to_close();
    if (auto* window = application::instance().main_window())
        window->setEnabled(true);
    QWidget::closeEvent(event);
}

} // namespace zar::zel
