#pragma once

#include <Qt>

class QDialog;

namespace zv {

// A dialog frame meant to have no title-bar buttons. Window managers fall back to every button
// (minimise and maximise too) for a window that asks for none, so it asks for the close box only.
inline constexpr Qt::WindowFlags kNoButtonsDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Some window managers minimise a modal dialog whatever it asks for, and its main window with it,
// which leaves nothing on the screen to answer: the dialog and its window come straight back.
void keepOnScreen(QDialog& dialog);

} // namespace zv
