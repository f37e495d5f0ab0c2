/*
 * Passes a request to the handler kept in one function-local static or, when that is empty, to a
 * real modal box filled in by prepareMessageBox.
 */
#include "MessageBox.h"

#include <QAbstractButton>

namespace zv {

namespace {

MessageBoxHandler& installedHandler() {
    static MessageBoxHandler handler;
    return handler;
}

} // namespace

void prepareMessageBox(QMessageBox& box, const MessageBoxRequest& request) {
    box.setWindowTitle(request.caption);
    box.setText(request.text);
    box.setIcon(request.icon);
    // Must precede the steps below: button() returns null for a button not yet in the box, and its
    // caption would be skipped.
    box.setStandardButtons(request.buttons);
    for (const auto& [button, text] : request.buttonTexts)
        if (QAbstractButton* shown = box.button(button))
            shown->setText(text);
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    if (request.escapeButton != QMessageBox::NoButton)
        box.setEscapeButton(request.escapeButton);
    box.setTextFormat(Qt::PlainText);
}

QMessageBox::StandardButton showMessageBox(QWidget* parent, const MessageBoxRequest& request) {
    if (installedHandler())
        return installedHandler()(request);
    QMessageBox box(parent);
    prepareMessageBox(box, request);
    return QMessageBox::StandardButton(box.exec());
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler) {
    // Moving leaves the static in an unspecified state, so the assignment after it is needed even
    // for an empty handler.
    MessageBoxHandler previous = std::move(installedHandler());
    installedHandler() = std::move(handler);
    return previous;
}

} // namespace zv
