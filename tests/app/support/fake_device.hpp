#pragma once

#include "app/devices/device.hpp"

#include <QStringList>
#include <memory>
#include <string>

namespace zar::test {

// A listed device that records its closing and its end in a shared journal.
class fake_device : public zar::zel::device {
public:
    fake_device(std::string description, bool open, std::shared_ptr<QStringList> journal = {})
        : description_(std::move(description)), open_(open), journal_(std::move(journal))
    {}
    ~fake_device() override
    {
        if (close_on_destroy && open_)
            close();
        note("destroyed");
    }

    const std::string& description() const override { return description_; }
    bool is_open() override { return open_; }
    bool close() override
    {
        open_ = false;
        note("closed");
        return true;
    }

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

} // namespace zar::test
