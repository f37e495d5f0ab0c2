#pragma once

#include <QAccessible>

class QComboBox;
class QWidget;

namespace zv {

// Shows the widget to assistive technology (a screen reader) in this role, where its class
// alone would make it a filler or a frame: a separator, a tool bar, a link (which a screen reader
// can press: the widget gets the Space key).
void setAccessibleRole(QWidget& widget, QAccessible::Role role);

// A combo box named by its own accessible name, its shown entry as its value. On Linux Qt names a
// combo box by its entry and leaves the name to a label beside it, which the CD selector has not.
void keepAccessibleName(QComboBox& box);

} // namespace zv
