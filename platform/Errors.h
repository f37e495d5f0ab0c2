#pragma once

#include <QString>
#include <stdexcept>

namespace zv {

// An error whose text is meant for the user; the window shows it as it stands.
class ZVError : public std::runtime_error {
public:
    explicit ZVError(const QString& text) : std::runtime_error(text.toStdString()), message(text) {}
    // The whole text; what() stops at a zero byte that a file may have put into it.
    QString text() const { return message; }

private:
    QString message;
};

// A reader's failure that ends the read of one source (a menu file, a CD image): the text and
// the caption of the box that tells it. What a reader passes over and goes on after is no failure.
class ReaderError : public ZVError {
public:
    ReaderError(const QString& text, const QString& caption) : ZVError(text), boxCaption(caption) {}
    QString caption() const { return boxCaption; }

private:
    QString boxCaption;
};

// A text that is not a valid number ("'%s' is not a valid integer value").
class EConvertError : public ZVError {
public:
    using ZVError::ZVError;
};

} // namespace zv
