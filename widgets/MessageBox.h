#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace zv {

// Every message box of the program goes through here, so that tests can read what the user
// would have seen instead of blocking on a modal box.
struct MessageBoxRequest {
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // Captions of our own for some of the buttons.
    std::vector<std::pair<QMessageBox::StandardButton, QString>> buttonTexts = {};
    // The button Enter presses, and the one Esc and the close box give; the box's own choice
    // when none.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
};

using MessageBoxHandler = std::function<QMessageBox::StandardButton(const MessageBoxRequest&)>;

// Shows a modal QMessageBox (or hands the request to the installed handler) and returns the
// button pressed.
QMessageBox::StandardButton showMessageBox(QWidget* parent, const MessageBoxRequest& request);

// Builds the real box; exposed so that tests can check the box itself.
void prepareMessageBox(QMessageBox& box, const MessageBoxRequest& request);

// Installs a handler in place of the real box; an empty handler restores the real box.
// Returns the handler that was installed before.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

} // namespace zv
