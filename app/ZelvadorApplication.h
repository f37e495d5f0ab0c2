#pragma once

#include <QApplication>
#include <exception>
#include <utility>

namespace zv {

// The application object: an error that escapes an event handler is shown in the standard
// error box and the program goes on.
class ZelvadorApplication : public QApplication {
public:
    ZelvadorApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// The standard error box: caption the application's title, the message with a full stop
// added, critical icon, OK.
void showException(const std::exception& error);
void showUnknownException();

// The message of the standard error box for an error's text.
QString exceptionMessage(const QString& text);

// Runs a handler and shows what escapes it, so that no exception unwinds through Qt's own
// frames (a signal connection is a plain call, outside notify's reach).
template <typename Handler> void runGuarded(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        showException(error);
    } catch (...) {
        showUnknownException();
    }
}

} // namespace zv
