/*
 * Lets the wireless BMS pages run without a device. A test fills a fake_gateway's public answers,
 * hands its callables to a page, waits with idle until the page's steps are no longer busy and
 * then compares calls() with the texts it expects. The tree builders supply the configuration a
 * page reads, record makes a manager's answer, and page_going_dialogs destroys the page's widget
 * in the middle of a dialog call.
 */
#pragma once

#include "app/pages/settings_page.hpp"
#include "app/wbms/device_steps.hpp"
#include "app/wbms/hex_octets.hpp"
#include "app/wbms/wbms_acl_settings.hpp"
#include "app/wbms/wbms_manager_settings.hpp"
#include "app/wbms/wbms_spi_settings.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/settle.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

// Stand-ins for the gateway's operations behind the wireless BMS pages: each call is recorded (from
// the pool thread it runs on) and answered from what the test set.
namespace wbms_fakes {

using mac = zar::zel::wbms_acl_settings::mac;

// Each callable it hands out captures `this`, so the gateway must outlive the page that holds them
// and must stay at the same address. The callables take the lock around the call list and the
// answers, but a test writes the public answers without it, so change them only while the page is
// idle.
class fake_gateway {
public:
    // Returns a copy made under the lock, so a comparison never reads the list while a pool thread
    // appends to it.
    QStringList calls() const
    {
        const std::lock_guard guard(lock_);
        return calls_;
    }
    void forget_calls()
    {
        const std::lock_guard guard(lock_);
        calls_.clear();
    }

    // The three callables are matched by position: set, clear, then ask. The port indexes a
    // two-element array, so it must be 0 or 1.
    zar::zel::wbms_spi_settings::callbacks key_calls()
    {
        return {
            [this](std::uint8_t port, zar::zel::wbms_spi_settings::key k) {
                // Each key byte becomes two lower-case hex digits with a leading zero, so bytes
                // 0x0A 0xFF are recorded as "0aff". The text is built before the lock is taken to
                // keep the locked part short.
                QStringList bytes;
                for (auto b : k)
                    bytes.append(QString("%1").arg(b, 2, 16, QChar('0')));
                const std::lock_guard guard(lock_);
                calls_.append(QString("set_key %1 %2").arg(port).arg(bytes.join("")));
                // A refused send is still recorded but leaves the flag alone, so a later
                // is_key_set gives the earlier state.
                if (sends_work)
                    key_set[port] = true;
                return sends_work;
            },
            [this](std::uint8_t port) {
                const std::lock_guard guard(lock_);
                calls_.append(QString("clear_key %1").arg(port));
                if (sends_work)
                    key_set[port] = false;
                return sends_work;
            },
            [this](std::uint8_t port) {
                const std::lock_guard guard(lock_);
                calls_.append(QString("is_key_set %1").arg(port));
                return key_set[port];
            },
        };
    }

    zar::zel::wbms_manager_settings::query_call query_call()
    {
        return [this](std::uint8_t port) {
            const std::lock_guard guard(lock_);
            calls_.append(QString("query %1").arg(port));
            // The lost link is reported only together with a missing record: with `gone` true and
            // a record set, the answer is that record and false.
            return zar::zel::manager_answer{managers[port], !managers[port] && gone};
        };
    }
    zar::zel::wbms_manager_settings::port_call port_call(const char* name)
    {
        // Only the pointer is captured, so the name must live as long as the callable, as a string
        // literal does.
        return [this, name](std::uint8_t port) {
            const std::lock_guard guard(lock_);
            calls_.append(QString("%1 %2").arg(name).arg(port));
            return true;
        };
    }
    zar::zel::wbms_manager_settings::load_call load_call()
    {
        return [this](std::uint8_t port, const QString& file) {
            const std::lock_guard guard(lock_);
            // The path is filled in last, so a "%1" inside it is not taken for a place marker.
            calls_.append(QString("load %1 %2").arg(port).arg(file));
            return true;
        };
    }

    zar::zel::wbms_acl_settings::refresh_call refresh_acl()
    {
        return [this](std::uint8_t ports, zar::core::wil_instance instance) {
            const std::lock_guard guard(lock_);
            calls_.append(QString("refresh_acl %1 %2").arg(ports).arg(static_cast<int>(instance)));
            // Gives the list as it stands, whatever `sends_work` says, and an empty optional
            // passes through unchanged.
            return acl;
        };
    }
    zar::zel::wbms_acl_settings::update_call update_acl()
    {
        return [this](std::uint8_t ports, zar::core::wil_instance instance, std::vector<mac> entries) {
            QStringList texts;
            for (const mac& m : entries)
                texts.append(zar::zel::hex_octets(m));
            const std::lock_guard guard(lock_);
            calls_.append(
                QString("update_acl %1 %2 [%3]").arg(ports).arg(static_cast<int>(instance)).arg(texts.join(' ')));
            // An accepted write becomes the answer to the next refresh, while a refused one leaves
            // the earlier list in place.
            if (sends_work)
                acl = entries;
            return sends_work;
        };
    }
    std::function<bool()> is_locked()
    {
        return [this] {
            const std::lock_guard guard(lock_);
            calls_.append("is_locked");
            return locked;
        };
    }

    // Set before the page asks; read on the pool. `sends_work` false refuses key sends and ACL writes.
    bool sends_work = true;
    std::array<bool, 2> key_set{};
    // Indexed by port, where an empty optional means that the manager gives no record.
    std::array<std::optional<zar::zel::manager_record>, 2> managers;
    // A manager that gives no record fails because the device's link is lost.
    bool gone = false;
    // Starts as a list that is present but has no entries, which differs from an empty optional.
    std::optional<std::vector<mac>> acl = std::vector<mac>{};
    bool locked = false;

private:
    // Mutable so that the const calls() can lock it.
    mutable std::mutex lock_;
    QStringList calls_;
};

inline zar::core::value spi_port(const char* onboard_external, const char* type, const char* mode)
{
    using zar::core::value;
    return zar::test_support::object_of(
        {{"config",
          zar::test_support::object_of(
              {{"onboard_external", value(onboard_external)}, {"type", value(type)}, {"mode", value(mode)}})}});
}

// Both switches come before both types, so making only port B raw means spelling out the first
// three arguments.
inline zar::core::value spi_config(const char* switch_a = "Onboard", const char* switch_b = "Onboard",
                                   const char* type_a = "WIL", const char* type_b = "WIL")
{
    return zar::test_support::object_of(
        {{"port_a", spi_port(switch_a, type_a, "PMS Emulation")}, {"port_b", spi_port(switch_b, type_b, "Master")}});
}

// Only the two port flags vary. Capture and fault servicing start off, and tests of the settings
// that depend on them rely on that.
inline zar::core::value wil(bool port_a, bool port_b)
{
    using zar::core::value;
    return zar::test_support::object_of({{"using_port_a", value(port_a)},
                                         {"using_port_b", value(port_b)},
                                         {"attempt_connect", value(true)},
                                         {"fault_servicing_enable", value(false)},
                                         {"wil_network_data_capture_enable", value(false)},
                                         {"fault_servicing_manager_id", value("Manager 1")},
                                         {"sensor_buffer_size", zar::test_support::u(128)}});
}

// Only the last octet of the MAC varies, which tells two records apart. The hash 4000000000 is
// above 2147483647, so treating it as a signed 32-bit number would show in the text. Encryption
// and nonce keep their defaults.
inline zar::zel::manager_record record(std::uint8_t last)
{
    zar::zel::manager_record made;
    made.mac = {0x64, 0xF9, 0xC0, 0x00, 0x01, 0x02, 0x03, last};
    made.peer_mac = {0x64, 0xF9, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x02};
    made.sensor_buffer_count = 256;
    made.configuration_hash = 4000000000u;
    made.dual_configuration = true;
    made.software_version = {1, 2, 3, 4};
    return made;
}

// Answers from the script, but the page's widgets go while the box of kind `during` ("key",
// "critical", "confirm", "open" or "save") is open, as they do when the device goes inside the
// box's event loop.
class page_going_dialogs : public zar::test_support::scripted_dialogs {
public:
    // Holds a reference to the test's own pointer, so after the box the test can see that it has
    // become null. That pointer must outlive the dialogs.
    page_going_dialogs(std::unique_ptr<zar::zel::settings_page>& shown, QString during)
        : shown_(shown), during_(std::move(during))
    {}

    std::optional<QString> key(QWidget* parent, const QString& text) override
    {
        // The script is asked first because `parent` may be destroyed by go and must not be used
        // after it.
        std::optional<QString> answer = scripted_dialogs::key(parent, text);
        go("key");
        return answer;
    }
    void critical(QWidget* parent, const QString& title, const QString& text) override
    {
        scripted_dialogs::critical(parent, title, text);
        go("critical");
    }
    bool confirm(QWidget* parent, const QString& title, const QString& text, const QString& accept_label) override
    {
        const bool answer = scripted_dialogs::confirm(parent, title, text, accept_label);
        go("confirm");
        return answer;
    }
    QString open_file_name(QWidget* parent, const QString& caption, const QString& folder,
                           const QString& filter) override
    {
        QString answer = scripted_dialogs::open_file_name(parent, caption, folder, filter);
        go("open");
        return answer;
    }
    QString save_file_name(QWidget* parent, const QString& caption, const QString& folder,
                           const QString& filter) override
    {
        QString answer = scripted_dialogs::save_file_name(parent, caption, folder, filter);
        go("save");
        return answer;
    }

private:
    // Kinds other than the chosen one leave the page alone, and a second match resets an already
    // empty pointer, which does nothing.
    void go(const QString& kind)
    {
        if (kind == during_)
            shown_.reset();
    }

    std::unique_ptr<zar::zel::settings_page>& shown_;
    QString during_;
};

// The page's widget, built as the viewer builds it.
inline std::unique_ptr<zar::zel::settings_page> shown_page(zar::zel::generic_setting& page)
{
    // No parent is passed, so the unique_ptr is the owner. The cast is unchecked: init must return
    // a settings_page.
    return std::unique_ptr<zar::zel::settings_page>(static_cast<zar::zel::settings_page*>(page.init(nullptr)));
}

// Shows the page as the viewer does at every showing: refresh, then notify.
inline void show_again(zar::zel::settings_page& shown)
{
    shown.refresh();
}

// Returns a bool for QVERIFY. The condition reads through `steps` while waiting, so the object
// must live until the wait ends.
inline bool idle(const zar::zel::device_steps* steps)
{
    return zar::test_support::eventually_gui([steps] { return !steps->busy(); });
}

} // namespace wbms_fakes
