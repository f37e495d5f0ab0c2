/*
 * Renders each picture in memory and saves it through one helper, which reports a failure on
 * stderr. Every tool picture is saved a second time in its greyed form. The first failure ends the
 * run, and files written before it stay in the folder.
 */
#include "Palette.h"
#include "Pictures.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>

// zvicons <folder>: writes the program icon and the tool button pictures as PNG files.
namespace {

constexpr int kMediumIcon = 64;
constexpr int kLargeIcon = 128;

bool write(const QImage& picture, const QDir& folder, const char* name) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    if (picture.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "zvicons: cannot write %s\n", qPrintable(path));
    return false;
}

bool writeToolPicture(const QImage& picture, const QDir& folder, const char* name) {
    const QString base = QString::fromLatin1(name);
    // The name open gives open.png and open-disabled.png; the second is not tried when the first
    // fails.
    return write(picture, folder, qPrintable(base + QStringLiteral(".png"))) &&
           write(zvicons::disabledPicture(picture), folder,
                 qPrintable(base + QStringLiteral("-disabled.png")));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zvicons <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // The folder must exist already; it is not created here.
    if (!folder.exists()) {
        std::fprintf(stderr, "zvicons: no folder %s\n", argv[1]);
        return 1;
    }
    // Each && renders and writes the next picture only if all before it were written.
    const bool written =
        write(zvicons::programIcon(zvicons::kIconDesignSize, false), folder, "zelvador.png") &&
        write(zvicons::programIcon(kMediumIcon, true), folder, "zelvador-64.png") &&
        write(zvicons::programIcon(kLargeIcon, true), folder, "zelvador-128.png") &&
        writeToolPicture(zvicons::openPicture(), folder, "open") &&
        writeToolPicture(zvicons::savePicture(), folder, "save") &&
        writeToolPicture(zvicons::exitPicture(), folder, "exit");
    return written ? 0 : 1;
}
