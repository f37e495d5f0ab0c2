/*
 * Watches a dialog through an event filter and undoes its minimising one turn of the event loop
 * later.
 */
#include "DialogFrame.h"

#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace zv {

namespace {

class OnScreenKeeper : public QObject {
public:
    // The dialog is also the parent, so it deletes the keeper and the reference never outlives it.
    explicit OnScreenKeeper(QDialog& dialog) : QObject(&dialog), dialog(dialog) {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog && event->type() == QEvent::WindowStateChange && dialog.isMinimized())
            // After the window manager has finished minimising.
            QTimer::singleShot(0, this, [this] { restore(); });
        return false;
    }

private:
    void restore() {
        // The owner's window is restored first so that the dialog is the last one activated.
        if (QWidget* owner = dialog.parentWidget())
            if (owner->window()->isMinimized())
                owner->window()->showNormal();
        dialog.showNormal();
        dialog.activateWindow();
    }

    QDialog& dialog;
};

} // namespace

void keepOnScreen(QDialog& dialog) {
    new OnScreenKeeper(dialog);
}

} // namespace zv
