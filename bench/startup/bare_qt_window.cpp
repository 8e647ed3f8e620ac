// The yardstick: a Qt Widgets program that shows one empty main window.

#include "bench/startup/shown_probe.hpp"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    install_shown_probe();
    const QApplication application(argc, argv);
    QMainWindow window;
    window.show();
    return QApplication::exec();
}
