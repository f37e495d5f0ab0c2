#include "FocusedButton.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace zv {

bool pressFocusedButton(QDialog& dialog, const QKeyEvent& event) {
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (!enter || event.modifiers() & ~Qt::KeypadModifier)
        return false;
    auto* button = qobject_cast<QPushButton*>(dialog.focusWidget());
    if (!button || !button->isEnabled() || button->window() != &dialog)
        return false;
    button->click();
    return true;
}

} // namespace zv
