/*
 * Lists a simulated carrier in the fake backend and serves channels that pass reports between the
 * host and that carrier. A channel first records what the host sends or asks for, then lets the
 * carrier answer, and queues answers to output reports for read(). The record and the plugged flag
 * sit in a state shared by the served carrier and its channels, while each channel has its own
 * queue and wake flag.
 */
#include "tests/support/dxx/served_carrier.hpp"

#include "devsim/usb/usb_vendor_id.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>

namespace zar::test_support {

// Held by shared pointer on both sides, so a channel can still record and check the flag after the
// served_carrier is gone.
struct served_carrier::shared_state {
    std::mutex lock;
    std::vector<hid_exchange> sent;
    std::atomic<bool> plugged{true};

    void record(char kind, devsim::byte_view report)
    {
        devsim::byte_vector kept(report.begin(), report.end());
        // Cutting the padding lets a test compare only the meaningful bytes: 05 01 00 00 is kept
        // as 05 01. The first byte stays even when it is 0, so a report never becomes empty.
        while (kept.size() > 1 && kept.back() == 0)
            kept.pop_back();
        std::lock_guard guard(lock);
        sent.push_back({kind, std::move(kept)});
    }
};

namespace {

using zarorv::DxxChannel;

class carrier_channel : public DxxChannel {
public:
    carrier_channel(std::shared_ptr<devsim::simulated_carrier> carrier,
                    std::shared_ptr<served_carrier::shared_state> state)
        : carrier(std::move(carrier)), state(std::move(state))
    {}

    int read(uint8_t* buffer, size_t& size, int timeoutMs) override
    {
        std::unique_lock guard(lock);
        // The carrier is asked for a report of its own only when no answer is queued, so queued
        // answers are read first. It is asked once, before the wait.
        if (inbox.empty()) {
            if (auto unasked = carrier->unsolicited_report())
                inbox.push_back(*unasked);
        }
        const auto ready = [this] { return woken || !inbox.empty() || !state->plugged; };
        if (timeoutMs < 0)
            arrived.wait(guard, ready);
        else if (!arrived.wait_for(guard, std::chrono::milliseconds(timeoutMs), ready))
            return dxx_timed_out;
        // Being woken takes precedence over being unplugged, so a reader that was told to stop
        // sees an abort and not a device error.
        if (woken)
            return dxx_aborted;
        if (!state->plugged)
            return dxx_system_error;
        // One read takes one whole report. If the buffer is smaller, the rest of that report is
        // dropped and not kept for the next read.
        size = std::min(size, inbox.front().size());
        std::copy_n(inbox.front().begin(), size, buffer);
        inbox.pop_front();
        return dxx_ok;
    }

    int write(const uint8_t* buffer, size_t& size) override
    {
        if (!state->plugged)
            return dxx_system_error;
        state->record('W', devsim::byte_view(buffer, size));
        // One output report can bring several answers, each queued as a separate report. The
        // carrier works before the queue is locked.
        auto answers = carrier->output_report(devsim::byte_view(buffer, size));
        std::lock_guard guard(lock);
        inbox.insert(inbox.end(), answers.begin(), answers.end());
        arrived.notify_all();
        return dxx_ok;
    }

    int getFeature(uint8_t* report, size_t& size) override
    {
        if (!state->plugged)
            return dxx_system_error;
        state->record('G', devsim::byte_view(report, 1));
        // The first byte names the wanted report, and the answer then overwrites the buffer, which
        // must have room for all of it. size is only set, not read.
        const auto answer = carrier->get_feature(report[0]);
        if (!answer)
            return dxx_system_error;
        std::copy(answer->begin(), answer->end(), report);
        size = answer->size();
        return dxx_ok;
    }

    int setFeature(const uint8_t* report, size_t size) override
    {
        if (!state->plugged)
            return dxx_system_error;
        // Recorded before the carrier decides, so a report it rejects also appears among the
        // exchanges.
        state->record('S', devsim::byte_view(report, size));
        return carrier->set_feature(devsim::byte_view(report, size)) ? dxx_ok : dxx_system_error;
    }

    void wake() override
    {
        std::lock_guard guard(lock);
        woken = true;
        arrived.notify_all();
    }

private:
    std::shared_ptr<devsim::simulated_carrier> carrier;
    std::shared_ptr<served_carrier::shared_state> state;
    std::mutex lock;
    std::condition_variable arrived;
    std::deque<devsim::hid_report> inbox;
    bool woken = false;
};

} // namespace

served_carrier::served_carrier(fake_dxx_backend& backend, std::shared_ptr<devsim::simulated_carrier> carrier)
    : backend(backend), sim(std::move(carrier)), node("/fake/hidraw/" + sim->serial()),
      state(std::make_shared<shared_state>())
{
    // The carrier's serial is given in the parent record, and the interface's own serial field is
    // left at its default.
    zarorv::DxxInterface interface;
    interface.path = node;
    interface.vid = devsim::maker_usb_vendor_id;
    interface.pid = devsim::kappo_sfp_product_id;
    interface.parent = zarorv::DxxParent{interface.vid, interface.pid, sim->serial()};
    backend.add_interface(interface);
    // Captures the two shared pointers and not this object. Every open gets a fresh queue but adds
    // to the same record.
    backend.serve_channel(node,
                          [carrier = sim, state = state] { return std::make_unique<carrier_channel>(carrier, state); });
}

void served_carrier::unplug()
{
    // The channel maker stays registered, so the path can still be opened, but transfers on such a
    // channel fail.
    state->plugged = false;
    backend.remove_interface(node);
}

std::vector<hid_exchange> served_carrier::exchanges() const
{
    // The copy is made under the lock, as channels may be recording on other threads.
    std::lock_guard guard(state->lock);
    return state->sent;
}

void served_carrier::clear_exchanges()
{
    std::lock_guard guard(state->lock);
    state->sent.clear();
}

} // namespace zar::test_support
