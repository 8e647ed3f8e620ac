// The wireless BMS pages of a Tesk-wBMS gateway through the real main window, against a simulated
// gateway served in this process by the stand-in sharing service.

#include "app/device_view/device_view.hpp"
#include "app/devices/gui_component.hpp"
#include "app/editor/device_settings.hpp"
#include "app/forms/generic_form.hpp"
#include "app/shell/main_window.hpp"
#include "app/wbms/wbms_acl_settings.hpp"
#include "app/wbms/wbms_manager_settings.hpp"
#include "app/wbms/wbms_network_settings.hpp"
#include "app/wbms/wbms_spi_settings.hpp"
#include "app/widgets/combo_box.hpp"
#include "devsim/sim/simulated_device.hpp"
#include "tests/app/support/program_run.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/settle.hpp"
#include "tests/support/device/served_models.hpp"
#include "tests/support/temp_folder.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <stdexcept>

using zar::test_support::eventually_gui;
using zar::test_support::settled;
using zar::zel::main_window;

namespace wbms_e2e {

// Looks the button up by its object name, not its caption. The result is null when no such button
// exists, and callers click it unchecked.
QPushButton* wbms_button(main_window& window, const char* name)
{
    return window.findChild<QPushButton*>(name);
}

// Needs a connected device, since current_device() is dereferenced. The page is selected before it
// is looked up, and a wrong name or type gives null, which callers check at first use.
template <typename Page>
Page* wbms_show(main_window& window, const char* name)
{
    zar::zel::device_view* view = zar::zel::view_of(*window.current_device());
    view->select_page(name);
    return dynamic_cast<Page*>(view->settings_page()->find(name));
}

// Waits until the page's queued device steps are done; their results may be read only after that.
// Null steps count as not idle, so a page without them fails the check instead of crashing.
bool wbms_idle(const zar::zel::device_steps* steps)
{
    return eventually_gui([steps] { return steps != nullptr && !steps->busy(); });
}

} // namespace wbms_e2e

using wbms_e2e::wbms_button;
using wbms_e2e::wbms_idle;
using wbms_e2e::wbms_show;

class wbms_pages_end_to_end_test : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { zarorv::Mobrel::setServiceEndpoint(zarorv::Mobrel::defaultEndpoint()); }

    void the_pages_reach_the_simulated_gateway()
    {
        zar::test_support::user_folder user;
        zar::test_support::served_models served{{"wbms", "J80001"}};
        zar::devsim::simulated_device& gateway = served.device("J80001");
        zar::test_support::scripted_dialogs dialogs;
        zar::test_support::temp_folder files;
        // Written before the window starts, so the path is ready for the file dialog's scripted
        // answer in step 4.
        const QString configuration = write_configuration(files);

        const int code = zar::test_support::run_with(
            [&](main_window& window) {
                // 1. Connected; the four pages are listed and the first manager answers.
                QCOMPARE(window.selector()->itemText(0), QString("Tesk-wBMS J80001"));
                // Relies on the check above: the helper connects whatever entry stands first in
                // the selector.
                button_connect(window);
                zar::zel::device_settings* root = zar::zel::view_of(*window.current_device())->settings_page();
                QVERIFY(root != nullptr);
                for (const char* page :
                     {"SPI Configuration", "Manager Configuration", "wBMS ACL", "wBMS Network Settings"})
                    QVERIFY2(root->find(page) != nullptr, page);
                auto* managers = wbms_show<zar::zel::wbms_manager_settings>(window, "Manager Configuration");
                QVERIFY(managers != nullptr);
                QVERIFY(wbms_idle(managers->steps));
                QCOMPARE(managers->managers[0].labels[0]->text(), QString("MAC: 64:F9:C0:00:00:00:00:01"));

                // 2. A manager mode and a buffer size reach the block with Write Settings.
                auto* network = wbms_show<zar::zel::wbms_network_settings>(window, "wBMS Network Settings");
                QVERIFY(network != nullptr);
                network->mode->setCurrentText(zar::zel::wbms_network_settings::port_1_and_2_single);
                auto* buffer = static_cast<QLineEdit*>(network->cards[1].buffer_size->widget);
                // Key clicks insert at the cursor, so the old text has to go first or the digits
                // would be added to it. Typing also sends the signals of a user's edit, which
                // setText would not all do.
                buffer->clear();
                QTest::keyClicks(buffer, "256");
                wbms_button(window, "WriteSettingsButton")->click();
                QVERIFY(settled(window));
                const zar::devsim::byte_vector block = gateway.settings_snapshot();
                // The typed 256 is 0x0100, which low byte first is 0x00, 0x01; both pairs checked
                // here hold that pattern.
                QCOMPARE(block[118], std::uint8_t{0x00});
                QCOMPARE(block[119], std::uint8_t{0x01});
                QCOMPARE(block[124], std::uint8_t{0x00});
                QCOMPARE(block[125], std::uint8_t{0x01});
                wbms_button(window, "ReadSettingsButton")->click();
                QVERIFY(settled(window));
                // The page is fetched anew after the read, so the comparison does not depend on
                // the old pointer still being valid.
                network = wbms_show<zar::zel::wbms_network_settings>(window, "wBMS Network Settings");
                QCOMPARE(network->mode->currentText(), QString(zar::zel::wbms_network_settings::port_1_and_2_single));

                // 3. An entry of the second network's access list reaches its manager and reads back checked.
                auto* acl = wbms_show<zar::zel::wbms_acl_settings>(window, "wBMS ACL");
                QVERIFY(acl != nullptr);
                QVERIFY(wbms_idle(acl->steps));
                // Code can change a disabled combo box, so without this check the test could pick
                // a network that a user cannot.
                QVERIFY(acl->network->isEnabled());
                acl->network->setCurrentText("wBMS 2");
                // Changing the network starts steps of its own. They have to end before an entry
                // is added, or their result could replace the edited list.
                QVERIFY(wbms_idle(acl->steps));
                acl->add_button->click();
                // The new entry is expected at the end of the list, so the last row is the one to
                // fill in.
                QListWidgetItem* added = acl->list->item(acl->list->count() - 1);
                added->setText("64:F9:C0:00:00:00:02:01");
                added->setCheckState(Qt::Checked);
                acl->update_button->click();
                QVERIFY(wbms_idle(acl->steps));
                // "wBMS 2" is index 1 in the snapshot. The entry is searched for, not compared
                // with the whole list, so other entries of the network do not matter.
                const std::vector<zar::devsim::wil_mac> second = gateway.wil_snapshot()->networks[1].acl;
                QVERIFY(std::find(second.begin(), second.end(),
                                  zar::devsim::wil_mac{0x64, 0xF9, 0xC0, 0, 0, 0, 2, 1}) != second.end());
                const QList<QListWidgetItem*> shown = acl->list->findItems("64:F9:C0:00:00:00:02:01", Qt::MatchExactly);
                // Exactly one match: the list shown after the update must neither lose the entry
                // nor hold it twice.
                QCOMPARE(shown.size(), 1);
                QCOMPARE(shown.front()->checkState(), Qt::Checked);

                // 4. A configuration file reaches the first manager, which reports its hash; erasing clears it.
                managers = wbms_show<zar::zel::wbms_manager_settings>(window, "Manager Configuration");
                QVERIFY(wbms_idle(managers->steps));
                QCOMPARE(managers->target->currentText(), QString("Manager on SPI 1"));
                // The scripted answer has to be in place before the click, as the browse button
                // asks for the file at once.
                dialogs.file_names = {configuration};
                managers->browse_button->click();
                QCOMPARE(managers->file_edit->text(), configuration);
                managers->load_button->click();
                QVERIFY(wbms_idle(managers->steps));
                QCOMPARE(gateway.wil_snapshot()->managers[0].configuration_file, configuration_bytes());
                // The second manager must stay empty, which shows that the load went to the chosen
                // target alone.
                QVERIFY(gateway.wil_snapshot()->managers[1].configuration_file.empty());
                // The card is refreshed before its hash is read, here and after erasing, so the
                // label comes from the manager's present state.
                managers->managers[0].refresh_button->click();
                QVERIFY(wbms_idle(managers->steps));
                QCOMPARE(managers->managers[0].labels[3]->text(), QString("Configuration Hash: 1519371807"));
                managers->erase_button->click();
                QVERIFY(wbms_idle(managers->steps));
                QVERIFY(gateway.wil_snapshot()->managers[0].configuration_file.empty());
                managers->managers[0].refresh_button->click();
                QVERIFY(wbms_idle(managers->steps));
                // An empty file reports 0, which is also the CRC-32 of no bytes at all.
                QCOMPARE(managers->managers[0].labels[3]->text(), QString("Configuration Hash: 0"));

                // 5. A key goes to the port and comes back as its state; clearing takes it away.
                auto* spi = wbms_show<zar::zel::wbms_spi_settings>(window, "SPI Configuration");
                QVERIFY(spi != nullptr);
                QVERIFY(wbms_idle(spi->steps));
                // The key is 32 hex digits, which make 16 bytes. It is queued before the click,
                // since the scripted dialog answers right away.
                dialogs.keys = {QString("00112233445566778899AABBCCDDEEFF")};
                spi->encryption[0].set_key->click();
                QVERIFY(wbms_idle(spi->steps));
                // Both ends are checked, here and after clearing: the manager's own flag, then the
                // page's box, which has to follow it.
                QVERIFY(gateway.wil_snapshot()->managers[0].key_set);
                QVERIFY(spi->encryption[0].encrypted->isChecked());
                spi->encryption[0].clear_key->click();
                QVERIFY(wbms_idle(spi->steps));
                QVERIFY(!gateway.wil_snapshot()->managers[0].key_set);
                QVERIFY(!spi->encryption[0].encrypted->isChecked());

                // Port 2 as an external raw slave: its manager card hides at once, and the block holds it.
                managers = wbms_show<zar::zel::wbms_manager_settings>(window, "Manager Configuration");
                spi = wbms_show<zar::zel::wbms_spi_settings>(window, "SPI Configuration");
                static_cast<QComboBox*>(spi->switches[1]->widget)->setCurrentText("External (isoSPI)");
                // isHidden() is true only when the card itself was hidden. isVisible() would be
                // false anyway, because another page is selected, and would prove nothing.
                QVERIFY(managers->managers[1].card->isHidden());
                static_cast<QComboBox*>(spi->types[1]->widget)->setCurrentText("Raw");
                static_cast<QComboBox*>(spi->mode->widget)->setCurrentText("Slave");
                wbms_button(window, "WriteSettingsButton")->click();
                QVERIFY(settled(window));
                // The whole byte is compared, so a bit lost or wrongly set by any of the three
                // choices above fails the check.
                QCOMPARE(gateway.settings_snapshot()[109], std::uint8_t{0x07});
                wbms_button(window, "ReadSettingsButton")->click();
                QVERIFY(settled(window));
                spi = wbms_show<zar::zel::wbms_spi_settings>(window, "SPI Configuration");
                QCOMPARE(static_cast<QComboBox*>(spi->mode->widget)->currentText(), QString("Slave"));
            },
            {"zar-zel"}, zar::zel::find_attached_devices);
        QCOMPARE(code, 0);
    }

private:
    // 0x40 to 0x7F, whose CRC-32 is 0x5A8FC61F (1519371807).
    static zar::devsim::byte_vector configuration_bytes()
    {
        // Used for both the file on disk and the expected upload, so the two cannot differ. Byte i
        // is 0x40 + i: the first is 0x40 and the last, at 63, is 0x7F. A change here also changes
        // the hash that step 4 expects.
        zar::devsim::byte_vector bytes(64);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(0x40 + i);
        return bytes;
    }

    // Returns the path of a file inside the folder, so the folder has to outlive its use. The
    // QFile closes, and so flushes, when it goes out of scope on return.
    static QString write_configuration(const zar::test_support::temp_folder& folder)
    {
        const QString path = QString::fromStdString((folder.path() / "manager.cfg").string());
        QFile file(path);
        const zar::devsim::byte_vector bytes = configuration_bytes();
        // A short write counts as a failure, too. It throws because QVERIFY's plain return does
        // not compile in a function that returns a value.
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
                static_cast<qint64>(bytes.size()))
            throw std::runtime_error("cannot write " + path.toStdString());
        return path;
    }

    static void button_connect(main_window& window)
    {
        window.selector()->setCurrentIndex(0);
        wbms_button(window, "ConnectButton")->click();
        QVERIFY(settled(window));
        QVERIFY(window.current_device() != nullptr && window.current_device()->is_open());
    }
};

ZAR_QTEST(wbms_pages_end_to_end_test)
#include "wbms_pages_end_to_end_test.moc"
