#include "FocusedButton.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace zv {

QPushButton* makeAnswerButton(QDialog& dialog, const char* name, const char* caption, int result) {
    auto* button = new QPushButton(QCoreApplication::translate("FocusedButton", caption), &dialog);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, result] { dialog.done(result); });
    return button;
}

bool pressFocusedButton(QDialog& dialog, const QKeyEvent& event) {
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    // Enter on the numeric keypad carries KeypadModifier, so that one is let through; Ctrl+Enter,
    // for example, is not.
    if (!enter || event.modifiers() & ~Qt::KeypadModifier)
        return false;
    auto* button = qobject_cast<QPushButton*>(dialog.focusWidget());
    if (!button || !button->isEnabled() || button->window() != &dialog)
        return false;
    button->click();
    return true;
}

} // namespace zv
