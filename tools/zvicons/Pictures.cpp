#include "Pictures.h"

#include "Palette.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QtMath>
#include <cmath>

namespace zvicons {
namespace {

QImage emptyPicture(int size) {
    QImage picture(size, size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it must be cleared before shapes are painted on
    // parts of it.
    picture.fill(Qt::transparent);
    return picture;
}

// A tool picture's painter: drawn on the 20-pixel grid, each grid pixel scale pixels wide.
void startToolPicture(QPainter& painter, int scale) {
    painter.scale(scale, scale);
}

void fillShape(QPainter& painter, const QPolygon& shape, QRgb fill, QRgb outline) {
    painter.setPen(QColor::fromRgb(outline));
    painter.setBrush(QColor::fromRgb(fill));
    painter.drawPolygon(shape);
}

// The box gives the area really covered, outline included: QRect(5, 2, 10, 6) paints columns 5 to
// 14 and rows 2 to 7.
void fillBox(QPainter& painter, const QRect& box, QRgb fill, QRgb outline) {
    painter.setPen(QColor::fromRgb(outline));
    painter.setBrush(QColor::fromRgb(fill));
    // drawRect paints one pixel beyond the width and height with a pen of width 1.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
}

const QPolygon& zLetter() {
    static const QPolygon letter(
        {{9, 8}, {22, 8}, {22, 11}, {14, 20}, {22, 20}, {22, 23}, {9, 23}, {9, 20}, {17, 11}, {9, 11}});
    return letter;
}

QByteArray hex(QRgb rgb) {
    return QColor::fromRgb(rgb).name().toLatin1();
}

// An arc of the track circle (centre 15.5, radius 11) from a degree, counter-clockwise as Qt
// counts, over a span.
QByteArray svgArc(QRgb shade, int fromDegree, int spanDegrees) {
    constexpr double kCentre = 15.5;
    constexpr double kRadius = 11;
    const auto at = [&](int degree) {
        const double radians = qDegreesToRadians(double(degree));
        return QByteArray::number(kCentre + kRadius * std::cos(radians), 'f', 3) + ' ' +
               QByteArray::number(kCentre - kRadius * std::sin(radians), 'f', 3);
    };
    return "  <path d=\"M " + at(fromDegree) + " A 11 11 0 0 0 " + at(fromDegree + spanDegrees) +
           "\" fill=\"none\" stroke=\"" + hex(shade) + "\" stroke-width=\"2\"/>\n";
}

} // namespace

QByteArray programIconSvg() {
    using namespace colour;
    QByteArray points;
    for (const QPoint& point : zLetter())
        points += QByteArray::number(point.x()) + ',' + QByteArray::number(point.y()) + ' ';
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n"
           "  <defs><mask id=\"hole\"><rect width=\"32\" height=\"32\" fill=\"white\"/>"
           "<circle cx=\"15.5\" cy=\"15.5\" r=\"2\" fill=\"black\"/></mask></defs>\n"
           "  <g mask=\"url(#hole)\">\n"
           "  <circle cx=\"15.5\" cy=\"15.5\" r=\"14.5\" fill=\"" +
           hex(kSilver) + "\" stroke=\"" + hex(kGrey) + "\"/>\n" + svgArc(kWhite, 120, 90) +
           svgArc(kAqua, 290, 40) + svgArc(kFuchsia, 330, 40) +
           "  <circle cx=\"15.5\" cy=\"15.5\" r=\"5\" fill=\"" + hex(kWhite) + "\" stroke=\"" + hex(kGrey) +
           "\"/>\n  </g>\n  <polygon points=\"" + points.trimmed() + "\" fill=\"" + hex(kBlue) +
           "\" stroke=\"" + hex(kNavy) + "\"/>\n</svg>\n";
}

QImage programIcon(int size, bool smooth) {
    using namespace colour;
    QImage picture = emptyPicture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    painter.scale(static_cast<double>(size) / kIconDesignSize, static_cast<double>(size) / kIconDesignSize);

    painter.setPen(QPen(QColor::fromRgb(kGrey), 1));
    painter.setBrush(QColor::fromRgb(kSilver));
    painter.drawEllipse(QRectF(1, 1, 29, 29));
    // The light on the recorded side: a white sheen on the left, a coloured one on the right.
    constexpr int kSixteenthsOfDegree = 16;
    const QRectF track(4.5, 4.5, 22, 22);
    const auto sheen = [&](QRgb shade, int fromDegree, int spanDegrees) {
        painter.setPen(QPen(QColor::fromRgb(shade), 2, Qt::SolidLine, Qt::FlatCap));
        painter.drawArc(track, fromDegree * kSixteenthsOfDegree, spanDegrees * kSixteenthsOfDegree);
    };
    sheen(kWhite, 120, 90);
    sheen(kAqua, 290, 40);
    sheen(kFuchsia, 330, 40);
    painter.setPen(QPen(QColor::fromRgb(kGrey), 1));
    painter.setBrush(QColor::fromRgb(kWhite));
    painter.drawEllipse(QRectF(10.5, 10.5, 10, 10));
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(13.5, 13.5, 4, 4));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    const QPolygon& letter = zLetter();
    fillShape(painter, letter, kBlue, kNavy);
    painter.end();
    return smooth ? picture : toSixteenColours(picture);
}

QImage openPicture(int scale) {
    using namespace colour;
    QImage picture = emptyPicture(kToolPictureSize * scale);
    QPainter painter(&picture);
    startToolPicture(painter, scale);
    fillShape(painter, QPolygon({{1, 3}, {6, 3}, {8, 5}, {16, 5}, {16, 16}, {1, 16}}), kOlive, kBlack);
    fillShape(painter, QPolygon({{5, 8}, {19, 8}, {16, 16}, {1, 16}}), kYellow, kBlack);
    painter.end();
    return toSixteenColours(picture);
}

QImage savePicture(int scale) {
    using namespace colour;
    QImage picture = emptyPicture(kToolPictureSize * scale);
    QPainter painter(&picture);
    startToolPicture(painter, scale);
    fillShape(painter, QPolygon({{2, 2}, {17, 2}, {17, 17}, {4, 17}, {2, 15}}), kNavy, kBlack);
    fillBox(painter, QRect(5, 2, 10, 6), kSilver, kBlack);
    fillBox(painter, QRect(11, 3, 2, 4), kNavy, kNavy);
    fillBox(painter, QRect(5, 10, 10, 8), kWhite, kBlack);
    painter.setPen(QColor::fromRgb(kGrey));
    painter.drawLine(7, 12, 12, 12);
    painter.drawLine(7, 14, 12, 14);
    painter.end();
    return toSixteenColours(picture);
}

QImage exitPicture(int scale) {
    using namespace colour;
    QImage picture = emptyPicture(kToolPictureSize * scale);
    QPainter painter(&picture);
    startToolPicture(painter, scale);
    // An open door in its frame, and an arrow leaving through it.
    fillBox(painter, QRect(8, 1, 10, 18), kBlack, kBlack);
    fillShape(painter, QPolygon({{8, 1}, {13, 3}, {13, 19}, {8, 18}}), kMaroon, kBlack);
    painter.setPen(QColor::fromRgb(kYellow));
    painter.drawPoint(11, 10);
    fillShape(painter, QPolygon({{1, 10}, {5, 6}, {5, 8}, {10, 8}, {10, 12}, {5, 12}, {5, 14}}), kLime,
              kGreen);
    painter.end();
    return toSixteenColours(picture);
}

} // namespace zvicons
