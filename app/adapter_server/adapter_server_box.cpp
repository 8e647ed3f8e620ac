/*
 * Ties a check box to the server control: a toggle starts or stops the server, and the box is then
 * set from a fresh query.
 */
#include "app/adapter_server/adapter_server_box.hpp"

#include "app/adapter_server/network_adapter_server.hpp"

#include <QSignalBlocker>

namespace zar::zel {

adapter_server_box::adapter_server_box(std::shared_ptr<network_adapter_server> server, QWidget* parent)
    : QCheckBox("Network Adapter Server", parent), server_(std::move(server))
{
    setContentsMargins(6, 4, 14, 4);
    if (server_->installed())
        setChecked(server_->running());
    else
        setEnabled(false);
    // Connected after the initial setChecked, which would otherwise toggle the server on
    // construction.
    connect(this, &QCheckBox::stateChanged, this, &adapter_server_box::on_toggled_by_user);
}

void adapter_server_box::on_toggled_by_user()
{
    // The server's state picks the action, not the check mark.
    if (server_->running())
        server_->stop();
    else
        server_->start();
    show_real_state();
}

void adapter_server_box::show_real_state()
{
    // Blocked, so the correction is not taken for another click.
    const QSignalBlocker blocker(this);
    setChecked(server_->running());
}

} // namespace zar::zel
