#pragma once

#include <QObject>

namespace zar::zel {

enum class color_scheme { unknown, light, dark };

// "dark" or "light" in any case; anything else is unknown.
color_scheme color_scheme_from_text(const QString& text);

// The name of the environment variable that tells the program the system's colour scheme.
inline constexpr const char* color_scheme_variable = "ZAR_ZEL_COLOR_SCHEME";
// What ZAR_ZEL_COLOR_SCHEME says now.
color_scheme environment_color_scheme();

// The system's colour scheme. Qt 6.4 cannot ask the platform for it, so it is unknown unless
// ZAR_ZEL_COLOR_SCHEME says "dark" or "light" or set() is told otherwise.
class color_scheme_source : public QObject {
    Q_OBJECT

public:
    // The one source of the program; made on first use.
    static color_scheme_source& instance();

    color_scheme scheme() const { return scheme_; }
    // Emits changed() when the scheme differs from the one in force.
    void set(color_scheme scheme);

signals:
    // The system's look may have changed: a new scheme, or the platform reported a theme change.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    color_scheme_source();

    color_scheme scheme_;
};

// The theme code to show: 1 dark or 2 light as chosen, or for 0 (auto) dark only when the scheme is.
int effective_theme(int theme, color_scheme scheme);

} // namespace zar::zel
