#pragma once

class QDialog;
class QKeyEvent;
class QPushButton;

namespace zv {

// A button of a form without a default button: it ends the dialog with its result, and Enter
// presses it only while it has the focus.
QPushButton* makeAnswerButton(QDialog& dialog, const char* name, const char* caption, int result);

// Enter presses the button that has the focus, as on a form without a default button; a push
// button without auto-default would ignore it. Returns whether the key was used.
bool pressFocusedButton(QDialog& dialog, const QKeyEvent& event);

} // namespace zv
