#pragma once

#include <QString>
#include <optional>

namespace zar::zel {

// <program resource dir>/stylesheet.qss.in, unless a scoped_stylesheet_template names another file.
QString stylesheet_template_path();

// The template's whole text as UTF-8, or nothing when the file cannot be read.
std::optional<QString> read_stylesheet_template();

// Puts another template file in use for the life of this object, so tests can take it away
// without touching the one shipped beside the program.
class scoped_stylesheet_template {
public:
    explicit scoped_stylesheet_template(QString path);
    ~scoped_stylesheet_template();
    scoped_stylesheet_template(const scoped_stylesheet_template&) = delete;
    scoped_stylesheet_template& operator=(const scoped_stylesheet_template&) = delete;

private:
    std::optional<QString> previous_;
};

} // namespace zar::zel
