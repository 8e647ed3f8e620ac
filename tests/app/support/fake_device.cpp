#include "tests/app/support/fake_device.hpp"

#include "core/device/catalogue/device_catalogue.hpp"
#include "core/device/components/communication.hpp"

namespace zar::test_support {
namespace {

class fake_communication : public zar::core::communication {
public:
    fake_communication(std::string description, bool open, std::shared_ptr<QStringList> journal)
        : description_(std::move(description)), open_(open), journal_(std::move(journal))
    {}
    ~fake_communication() override { note("destroyed"); }

    bool open(zar::core::status_callback, std::uint64_t) override { return open_ = true; }
    bool is_open() override { return open_; }
    bool select() override { return open_; }
    bool close() override
    {
        open_ = false;
        note("closed");
        return true;
    }
    void add_disconnect_handle(const std::function<void()>&) override {}

private:
    void note(const char* what) const
    {
        if (journal_)
            journal_->append(QString::fromStdString(description_) + " " + what);
    }

    std::string description_;
    bool open_;
    std::shared_ptr<QStringList> journal_;
};

} // namespace

std::unique_ptr<zar::core::device> fake_device(std::string description, bool open, std::shared_ptr<QStringList> journal)
{
    auto made = std::make_unique<zar::core::device>(zar::core::orvix_device_infos().front(), nullptr, description,
                                                    std::string(), nullptr);
    made->add_component(std::make_unique<fake_communication>(std::move(description), open, std::move(journal)));
    return made;
}

} // namespace zar::test_support
