/*
 * Holds the colour scheme in one shared object, read from the environment once when that object is
 * made, and turns a theme choice into a dark or light code. Listeners get changed() from set() or
 * from a theme-change event.
 */
#include "app/theme/color_scheme.hpp"

#include <QCoreApplication>
#include <QEvent>

namespace zar::zel {

color_scheme color_scheme_from_text(const QString& text)
{
    const QString lower = text.trimmed().toLower();
    if (lower == "dark")
        return color_scheme::dark;
    if (lower == "light")
        return color_scheme::light;
    return color_scheme::unknown;
}

color_scheme environment_color_scheme()
{
    return color_scheme_from_text(qEnvironmentVariable(color_scheme_variable));
}

color_scheme_source& color_scheme_source::instance()
{
    static color_scheme_source source;
    return source;
}

color_scheme_source::color_scheme_source() : scheme_(environment_color_scheme())
{
    // The platform's theme-change event to the application stands in for a scheme notification.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

void color_scheme_source::set(color_scheme scheme)
{
    if (scheme == scheme_)
        return;
    // Stored before the signal, so a listener that calls scheme() reads the new value.
    scheme_ = scheme;
    emit changed();
}

bool color_scheme_source::eventFilter(QObject* watched, QEvent* event)
{
    // The stored scheme stays as it was; the event is announced and then passed on.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ThemeChange)
        emit changed();
    return QObject::eventFilter(watched, event);
}

int effective_theme(int theme, color_scheme scheme)
{
    if (theme != 0)
        return theme;
    // For theme 0, an unknown scheme gives 2, like a light one.
    return scheme == color_scheme::dark ? 1 : 2;
}

} // namespace zar::zel
