/*
 * Shows a logo scaled to a fixed width in the centre of a page. The nested form builds the layouts
 * and an empty label first, then the page's constructor loads the picture from the program's
 * resource directory into that label.
 */
#include "app/widgets/home_page.hpp"

#include "core/paths/program_paths.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace zar::zel {
namespace {

constexpr int logo_width = 300;

QSpacerItem* vertical_spacer()
{
    return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

QSpacerItem* horizontal_spacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

// Holds plain pointers only: the page owns the layouts and the label through Qt's parent links, so
// deleting the form frees none of them.
struct home_page::form {
    QVBoxLayout* vertical_layout;
    QHBoxLayout* horizontal_layout;
    QLabel* logo_label;

    explicit form(QWidget* page)
    {
        if (page->objectName().isEmpty())
            page->setObjectName("HomePage");
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        policy.setHorizontalStretch(1);
        policy.setVerticalStretch(1);
        // Carries over the page's own height-for-width flag, which the fresh policy would
        // otherwise reset.
        policy.setHeightForWidth(page->sizePolicy().hasHeightForWidth());
        page->setSizePolicy(policy);
        page->setWindowTitle("Form");

        vertical_layout = new QVBoxLayout(page);
        vertical_layout->setObjectName("verticalLayout");
        vertical_layout->setContentsMargins(0, 0, 0, 0);
        // Equal expanding spacers above and below, and left and right of the label, share the
        // spare room and keep it centred.
        vertical_layout->addItem(vertical_spacer());
        horizontal_layout = new QHBoxLayout();
        horizontal_layout->setObjectName("horizontalLayout");
        horizontal_layout->addItem(horizontal_spacer());
        logo_label = new QLabel(page);
        logo_label->setObjectName("logoLabel");
        logo_label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        horizontal_layout->addWidget(logo_label);
        horizontal_layout->addItem(horizontal_spacer());
        vertical_layout->addLayout(horizontal_layout);
        vertical_layout->addItem(vertical_spacer());
    }
};

home_page::home_page(QWidget* parent) : QWidget(parent), form_(std::make_unique<form>(this))
{
    const auto file = core::program_resource_dir() / "assets" / "icon.png";
    const QPixmap logo(QString::fromStdString(file.string()));
    // A picture that cannot be loaded leaves the label empty. Scaling keeps the proportions, so
    // 600 by 400 becomes 300 by 200.
    if (!logo.isNull())
        form_->logo_label->setPixmap(logo.scaledToWidth(logo_width, Qt::SmoothTransformation));
}

// Defined here because unique_ptr needs the complete form to delete it.
home_page::~home_page() = default;

QLabel* home_page::logo_label() const
{
    return form_->logo_label;
}

} // namespace zar::zel
