#pragma once

#include <QMargins>
#include <QSize>

class QDialog;
class QFont;
class QLabel;
class QPushButton;
class QWidget;

namespace zv {

// The dialogs were drawn in pixels for the form font at 96 dpi. Their layouts keep each drawn size
// as the least one and grow the controls as a larger font, another style or a longer translation
// needs; the dialog's size then follows from its layout.

// A size drawn for the form font, grown in proportion for a font whose lines are taller.
QSize grownWithFont(const QSize& drawn, const QFont& font);

// Its drawn size, or as large as its caption needs inside the style's margins. (A style's least
// width for every button, wider than the caption needs, does not count.)
void fitButton(QPushButton& button, const QSize& drawn);

// A one-line caption: at least its drawn size, and as large as its text needs.
void fitLabel(QLabel& label, const QSize& drawn);

// A word-wrapped text, once its width is known: tall enough for every line at that width.
void fitWrappedLabel(QLabel& label, int drawnHeight);

// The margins of a layout inside a frame that put its contents where they were drawn from the
// frame's outer edge, whatever width the style gives the frame's line.
QMargins insideFrame(const QWidget& frame, const QMargins& drawn);

// As large as its layout needs and at least its drawn size, but never larger than the screen
// it is on (its frame included).
QSize sizeForLayout(QDialog& dialog, const QSize& drawn);

// The size above, fixed (the dialog cannot be resized), and its controls placed in it.
void fixSizeToLayout(QDialog& dialog, const QSize& drawn);

// Qt lays a window out when it is first shown; the controls have their places before that, for
// whoever asks (what places the dialog, the word-wrapped texts that need their width, the tests).
void layOutUnshown(QWidget& window);

} // namespace zv
