#include "ZelvadorApplication.h"

#include "platform/Errors.h"
#include "widgets/AppInfo.h"
#include "widgets/MessageBox.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <new>

namespace zv {

ZelvadorApplication::ZelvadorApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ZelvadorApplication::notify(QObject* receiver, QEvent* event) {
    // Stays false when the handler throws, so Qt is told that the event was not handled.
    bool handled = false;
    runGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

QString exceptionMessage(const QString& text) {
    if (text.isEmpty() || text.endsWith(u'.'))
        return text;
    return text + u'.';
}

namespace {

QString errorText(const std::exception& error) {
    if (const auto* userError = dynamic_cast<const ZVError*>(&error))
        return userError->text();
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return QCoreApplication::translate("ZelvadorApplication", "Not enough memory");
    return QString::fromLocal8Bit(error.what());
}

// The window the box comes up over: the active one, else the program's main window (another
// program's window may be active when the error comes).
QWidget* boxOwner() {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(window) && window->isVisible())
            return window;
    return nullptr;
}

void showErrorBox(const QString& text) {
    showMessageBox(boxOwner(), {exceptionMessage(text), QString::fromUtf8(appinfo::kTitle),
                                QMessageBox::Critical, QMessageBox::Ok});
}

} // namespace

void showException(const std::exception& error) {
    showErrorBox(errorText(error));
}

void showUnknownException() {
    showErrorBox(QCoreApplication::translate("ZelvadorApplication", "Unknown error"));
}

} // namespace zv
