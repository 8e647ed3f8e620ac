#pragma once

#include <QCheckBox>
#include <memory>

namespace zar::zel {

class network_adapter_server;

// The Tools menu's "Network Adapter Server" box: shows whether the server runs and starts or stops
// it when the user toggles it, then shows the server's real state again. Disabled when the server
// is not installed.
class adapter_server_box : public QCheckBox {
    Q_OBJECT

public:
    adapter_server_box(std::shared_ptr<network_adapter_server> server, QWidget* parent);

private:
    void on_toggled_by_user();
    void show_real_state();

    std::shared_ptr<network_adapter_server> server_;
};

} // namespace zar::zel
