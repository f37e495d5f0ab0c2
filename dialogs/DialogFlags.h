#pragma once

#include <Qt>

namespace zv {

// A dialog frame meant to have no title-bar buttons. Window managers fall back to every button
// (minimise and maximise too) for a window that asks for none, so it asks for the close box only:
// a minimised modal dialog would take its main window off the screen with it.
inline constexpr Qt::WindowFlags kNoButtonsDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

} // namespace zv
