/*
 * Passes the command line to the application instance and returns its result as the exit code.
 */
#include "app/application/application.hpp"

int main(int argc, char** argv)
{
    return zar::zel::application::instance().exec(argc, argv);
}
