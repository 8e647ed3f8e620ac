/*
 * Provides devices whose connection and settings are played from scripts shared with the test. The
 * test sets results and holds in a script, and the fakes write back counters, the open state and
 * journal lines. Since both sides share ownership, a script can still be read after its device is
 * gone. Holds let a test stop an open or a read midway, look at the state in between and then
 * release it, which needs the call to run on another thread.
 */
#include "tests/app/support/fake_device.hpp"

#include "core/device/catalogue/device_catalogue.hpp"
#include "core/device/components/communication.hpp"
#include "core/device/components/settings.hpp"
#include "tests/support/eventually.hpp"

#include <thread>

namespace zar::test_support {
namespace {

class fake_communication : public zar::core::communication {
public:
    fake_communication(std::string description, std::shared_ptr<fake_script> script)
        : description_(std::move(description)), script_(std::move(script))
    {}
    // Journals the end of the object, so a test can check the order of closing and destroying
    // across devices that share a journal.
    ~fake_communication() override { note("destroyed"); }

    bool open(zar::core::status_callback status, std::uint64_t) override
    {
        ++script_->opens;
        // The reports are sent before the hold, so a test can see them while the open is still
        // pending.
        for (const auto& [type, text, progress] : script_->open_reports)
            status(type, text, progress);
        // Waits for the test to clear hold_open; the five minutes keep a forgotten hold from
        // hanging the run for good.
        eventually([this] { return !script_->hold_open; }, std::chrono::minutes(5));
        // Set after the hold, so a held open does not count as open yet, and a failed one leaves
        // the state closed.
        script_->open = script_->open_result;
        return script_->open_result;
    }
    bool is_open() override { return script_->open; }
    bool select() override { return script_->open && script_->select_result; }
    bool close() override
    {
        script_->open = false;
        ++script_->closes;
        note("closed");
        return true;
    }
    void add_disconnect_handle(const std::function<void()>& handle) override
    {
        // One handler is kept: a second registration replaces the first but still raises the
        // count.
        script_->disconnect = handle;
        ++script_->disconnect_registrations;
    }

private:
    void note(const char* what) const
    {
        // The journal is optional; without one nothing is noted.
        if (script_->journal)
            script_->journal->append(QString::fromStdString(description_) + " " + what);
    }

    std::string description_;
    std::shared_ptr<fake_script> script_;
};

class fake_settings : public zar::core::settings {
public:
    explicit fake_settings(std::shared_ptr<fake_settings_script> script) : script_(std::move(script)) {}

    std::uint8_t* data() override { return block_.data(); }
    const std::uint8_t* data() const override { return block_.data(); }
    std::uint32_t size() const override { return static_cast<std::uint32_t>(block_.size()); }
    bool refresh() override { return adopt_result(fetch()); }
    bool apply_defaults(bool) override { return refresh(); }
    // Accepts the values without storing them; the tree changes through adopt alone.
    bool set(const zar::core::value&, bool) override { return true; }
    bool apply(bool) override { return refresh(); }
    std::optional<zar::core::value> fetch() override
    {
        ++script_->reads;
        // The read is counted before the hold, so a test can wait for the count to rise and know
        // that a read is under way.
        eventually([this] { return !script_->hold_read; }, std::chrono::minutes(5));
        if (!script_->read_result)
            return std::nullopt;
        // An empty object rather than an empty value, so that a successful read can be told from
        // no settings at all.
        return zar::core::value(zar::core::value::object_type{});
    }
    std::optional<zar::core::value> store(bool) override { return fetch(); }
    std::optional<zar::core::value> store_defaults(bool) override { return fetch(); }
    void adopt(zar::core::value& decoded) override { tree_ = std::move(decoded); }
    zar::core::value read() override { return tree_; }
    // Null until a tree with a value has been adopted, in step with available().
    zar::core::value* get() override { return tree_.has_value() ? &tree_ : nullptr; }
    bool available() override { return tree_.has_value(); }

private:
    std::shared_ptr<fake_settings_script> script_;
    std::vector<std::uint8_t> block_;
    zar::core::value tree_;
};

} // namespace

// Plays the loss of a connection: the state turns closed first, then the registered handler runs
// on a thread of its own, as a callback from a driver library would. The join means the handler
// has finished when this returns, so it must not wait for the calling thread. A handler has to be
// registered first, since calling an empty function on that thread would end the program.
void fake_script::unplug()
{
    open = false;
    std::thread library_thread(disconnect);
    library_thread.join();
}

std::unique_ptr<zar::core::device> fake_device(std::string description, std::shared_ptr<fake_script> script,
                                               const zar::core::device_info* info)
{
    // The description is copied here because the next statement moves it into the communication.
    auto made = std::make_unique<zar::core::device>(info != nullptr ? info : zar::core::orvix_device_infos().front(),
                                                    nullptr, description, std::string(), nullptr);
    made->add_component(std::make_unique<fake_communication>(std::move(description), std::move(script)));
    return made;
}

std::unique_ptr<zar::core::device> fake_device(std::string description, bool open, std::shared_ptr<QStringList> journal)
{
    // A shortcut for tests that need just a starting state and a journal; the script stays out of
    // their reach.
    auto script = std::make_shared<fake_script>();
    script->open = open;
    script->journal = std::move(journal);
    return fake_device(std::move(description), std::move(script));
}

void add_fake_settings(zar::core::device& d, std::shared_ptr<fake_settings_script> script)
{
    d.add_component(std::make_unique<fake_settings>(std::move(script)));
}

} // namespace zar::test_support
