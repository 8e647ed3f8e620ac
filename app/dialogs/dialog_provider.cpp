#include "app/dialogs/dialog_provider.hpp"

#include "app/dialogs/qt_dialogs.hpp"

namespace zar::zel {
namespace {

// Returns the pointer by reference, so scoped_dialogs can swap the provider that dialogs() hands
// out.
dialog_provider*& current()
{
    static qt_dialogs real;
    static dialog_provider* in_use = &real;
    return in_use;
}

} // namespace

dialog_provider& dialogs()
{
    return *current();
}

bool confirm_continue(QWidget* parent, const QString& text)
{
    return dialogs().confirm(parent, "Confirm", text, "Continue");
}

scoped_dialogs::scoped_dialogs(dialog_provider& replacement) : previous_(current())
{
    current() = &replacement;
}

scoped_dialogs::~scoped_dialogs()
{
    // Nested replacements must end in reverse order, or a provider already replaced comes back
    // into use.
    current() = previous_;
}

} // namespace zar::zel
