#pragma once

#include "app/pages/firmware/fw_page.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/device/catalogue/device_catalogue.hpp"
#include "tests/app/support/fake_device.hpp"
#include "tests/app/support/fake_firmware.hpp"
#include "tests/app/support/settle.hpp"
#include "zarorv/device/device_type.hpp"

#include <QBrush>
#include <QComboBox>
#include <QTableWidget>
#include <QThreadPool>
#include <memory>
#include <string>
#include <vector>

namespace zar::test_support {

inline std::shared_ptr<fake_script> open_script()
{
    auto script = std::make_shared<fake_script>();
    script->open = true;
    return script;
}

// A connected device of one model with a fake software updater, and the parts a test adds.
struct firmware_device {
    explicit firmware_device(std::uint32_t device_type, std::vector<core::component_info> chips = {},
                             std::string description = "Orvix TOVEN 2 X60001")
        : device(fake_device(std::move(description), script, &core::device_type_infos.at(device_type)))
    {
        auto made = std::make_unique<fake_updater>(std::move(chips));
        updater = made.get();
        device->add_component(std::move(made));
    }
    // The pool may still be asking the components: let it finish before they go.
    ~firmware_device() { QThreadPool::globalInstance()->waitForDone(); }
    firmware_device(const firmware_device&) = delete;
    firmware_device& operator=(const firmware_device&) = delete;

    std::shared_ptr<fake_script> script = open_script();
    std::unique_ptr<core::device> device;
    fake_updater* updater = nullptr;
};

// A page made and loaded as the device view does, with the device's answer in.
inline std::unique_ptr<zel::fw_page> loaded_page(core::device& device)
{
    auto page = std::make_unique<zel::fw_page>(&device, nullptr);
    page->load();
    eventually_gui([&] { return !page->busy(); });
    return page;
}

// Rows as "chip|current|selected", with "!" after a red row.
inline QStringList fw_rows(const zel::fw_page& page)
{
    const QTableWidget* table = page.chip_table();
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QString text =
            table->item(row, 0)->text() + "|" + table->item(row, 1)->text() + "|" + table->item(row, 2)->text();
        bool red = true;
        for (int column = 0; column < 3; ++column)
            red = red && table->item(row, column)->foreground() == QBrush(Qt::red, Qt::SolidPattern);
        rows << (red ? text + "!" : text);
    }
    return rows;
}

inline QStringList combo_texts(const QComboBox& combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    return texts;
}

} // namespace zar::test_support
