#pragma once

class QDialog;
class QKeyEvent;

namespace zv {

// Enter presses the button that has the focus, as on a form without a default button; a push
// button without auto-default would ignore it. Returns whether the key was used.
bool pressFocusedButton(QDialog& dialog, const QKeyEvent& event);

} // namespace zv
