// zar-zel's own start-up path, ended at the first show of its main window.

#include "app/application/application.hpp"
#include "bench/startup/shown_probe.hpp"

int main(int argc, char** argv)
{
    install_shown_probe();
    return zar::zel::application::instance().exec(argc, argv);
}
