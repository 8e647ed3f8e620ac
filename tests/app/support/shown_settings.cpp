#include "tests/app/support/shown_settings.hpp"

#include "app/device_view/device_view.hpp"

namespace zar::test_support {

shown_settings::shown_settings(zar::core::value tree, int code) : shown_settings(settings_device(code, std::move(tree)))
{}

shown_settings::shown_settings(std::unique_ptr<zar::core::device> made)
    : device(std::move(made)), root(zar::zel::device_view::make_settings_gui(device.get()))
{
    if (root == nullptr)
        return;
    root->viewer = &viewer;
    root->init_ui(nullptr);
    viewer.set_root_setting(root.get());
    viewer.build_nav();
}

zar::core::value& shown_settings::tree()
{
    return *static_cast<zar::core::settings*>(device->component(zar::core::component_type::settings))->get();
}

zar::zel::generic_setting* shown_settings::show(const char* page)
{
    viewer.select(page);
    return root->find(page);
}

} // namespace zar::test_support
