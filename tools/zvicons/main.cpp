#include "Palette.h"
#include "Pictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <cstdio>

// zvicons <folder>: writes the program icon (PNG at the desktop's sizes, and SVG) and the tool
// button pictures (PNG at single and double density).
namespace {

// The desktop's icon sizes; 32 is the design size, drawn in the sixteen colours.
constexpr int kDesktopSizes[] = {16, 22, 24, 48, 64, 128, 256};
constexpr int kDoubleDensity = 2;

bool write(const QImage& picture, const QDir& folder, const char* name) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    if (picture.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "zvicons: cannot write %s\n", qPrintable(path));
    return false;
}

// "open.png", "open-disabled.png" and their "@2x" pictures for screens of twice the density.
bool writeToolPicture(QImage (*draw)(int scale), const QDir& folder, const char* name) {
    const QString base = QString::fromLatin1(name);
    for (const int scale : {1, kDoubleDensity}) {
        const QString density = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
        const QImage picture = draw(scale);
        if (!write(picture, folder, qPrintable(base + density + QStringLiteral(".png"))) ||
            !write(zvicons::disabledPicture(picture, scale), folder,
                   qPrintable(base + QStringLiteral("-disabled") + density + QStringLiteral(".png"))))
            return false;
    }
    return true;
}

bool writeSvg(const QDir& folder, const char* name) {
    QFile file(folder.filePath(QString::fromLatin1(name)));
    const QByteArray svg = zvicons::programIconSvg();
    if (file.open(QIODevice::WriteOnly) && file.write(svg) == svg.size())
        return true;
    std::fprintf(stderr, "zvicons: cannot write %s\n", qPrintable(file.fileName()));
    return false;
}

bool writeDesktopIcons(const QDir& folder) {
    for (const int size : kDesktopSizes)
        if (!write(zvicons::programIcon(size, true), folder,
                   qPrintable(QStringLiteral("zelvador-%1.png").arg(size))))
            return false;
    return writeSvg(folder, "zelvador.svg");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zvicons <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists()) {
        std::fprintf(stderr, "zvicons: no folder %s\n", argv[1]);
        return 1;
    }
    const bool written =
        write(zvicons::programIcon(zvicons::kIconDesignSize, false), folder, "zelvador.png") &&
        writeDesktopIcons(folder) && writeToolPicture(zvicons::openPicture, folder, "open") &&
        writeToolPicture(zvicons::savePicture, folder, "save") &&
        writeToolPicture(zvicons::exitPicture, folder, "exit");
    return written ? 0 : 1;
}
