/*
 * Draws every add-in picture in code each time it is asked for, on a transparent
 * premultiplied-ARGB canvas with antialiasing switched on. The four 16 x 16 faces share three
 * colours and the canvas and painter set-up. Logo reuses ProductIcon, scaled up, beside the drawn
 * name. CommandFace picks a face by command name and is the only entry that chooses between them.
 */
#include "Add-ins/Word/AddinPictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace AddinPictures {

namespace {

const QColor Blue(0x1F, 0x5F, 0xA8);
const QColor DarkBlue(0x12, 0x36, 0x66);
const QColor Orange(0xE8, 0x8A, 0x1A);

// A new QImage holds undefined pixels, so it is filled transparent; whatever no drawing touches
// stays see-through.
QImage canvas(int width = 16, int height = 16) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void prepare(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

} // namespace

QImage ProductIcon() {
    QImage image = canvas();
    QPainter p(&image);
    prepare(p);
    QPainterPath bubble;
    // Edges on half pixels put 1-pixel pen lines on pixel centres. The tail starts at y 11, inside
    // the bubble that ends at 12, so united() gives one closed outline with no seam.
    bubble.addRoundedRect(QRectF(0.5, 0.5, 15, 11.5), 3, 3);
    QPainterPath tail;
    tail.moveTo(3, 11);
    tail.lineTo(3, 15.5);
    tail.lineTo(7.5, 11);
    tail.closeSubpath();
    p.setPen(QPen(DarkBlue, 1));
    p.setBrush(Blue);
    p.drawPath(bubble.united(tail));
    // FlatCap ends the 2-pixel strokes exactly at their end points: a crossbar from 4.5 to 11.5
    // and a stem down from its middle.
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(4.5, 3.5), QPointF(11.5, 3.5));
    p.drawLine(QPointF(8, 3.5), QPointF(8, 9.5));
    return image;
}

QImage SearchIcon() {
    QImage image = canvas();
    QPainter p(&image);
    prepare(p);
    p.setPen(QPen(DarkBlue, 2));
    p.setBrush(QColor(0xD8, 0xE8, 0xF8));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.setPen(QPen(Orange, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.5, 10.5), QPointF(14, 14));
    return image;
}

QImage HelpIcon() {
    QImage image = canvas();
    QPainter p(&image);
    prepare(p);
    p.setPen(QPen(DarkBlue, 1));
    p.setBrush(Blue);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    return image;
}

QImage OptionsIcon() {
    QImage image = canvas();
    QPainter p(&image);
    prepare(p);
    // Drawing happens around the centre. Each tooth spans y -8 to -4, and eight turns of 45
    // degrees make a full circle. The body of radius 5.5 covers the teeth's inner ends.
    p.translate(8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x55, 0x5D, 0x66));
    for (int tooth = 0; tooth < 8; ++tooth) {
        p.drawRect(QRectF(-1.5, -8, 3, 4));
        p.rotate(45);
    }
    p.drawEllipse(QRectF(-5.5, -5.5, 11, 11));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(-2, -2, 4, 4));
    return image;
}

QImage Logo() {
    QImage image = canvas(98, 19);
    QPainter p(&image);
    prepare(p);
    // The 16 x 16 icon becomes 17 x 17 and sits at (1, 1), filling rows 1 to 17 of the 19. The
    // name then gets x 21 to 98.
    p.drawImage(QPoint(1, 1), ProductIcon().scaled(17, 17, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(DarkBlue);
    p.drawText(QRect(21, 0, 77, 19), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Morvane"));
    return image;
}

// The names are compared exactly and case-sensitively; any other name falls through to the null
// image.
QImage CommandFace(const QString& command) {
    if (command == u"ActivateTrevaNET")
        return ProductIcon();
    if (command == u"SearchSelection")
        return SearchIcon();
    if (command == u"ShowOptions")
        return OptionsIcon();
    if (command == u"StartHelp")
        return HelpIcon();
    return {};
}

} // namespace AddinPictures
