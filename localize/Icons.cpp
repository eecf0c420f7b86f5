/*
 * Draws the toolbar pictures with QPainter instead of loading image files. A static list pairs
 * each key with a lambda that paints on a 16-unit grid, using shared helpers for pens, arrows,
 * sheets, blocks, turns and gears. `draw` renders one lambda into a transparent pixmap scaled to
 * `Size`. `Keys` lists the keys in the list's order, and `Picture` draws each picture the first
 * time it is asked for and serves the cached icon afterwards. Every helper that sets a brush
 * resets it to none when done, so the strokes that follow are not filled.
 */
#include "localize/Icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace Icons {

namespace {

// Drawn on a 16 by 16 grid and scaled, so every picture keeps its proportions at any size.
constexpr int Size = 32;
// Colours shared by all the drawings. Paper is opaque white, so a sheet or block drawn later
// covers whatever was drawn beneath it.
const QColor Ink(40, 40, 40);
const QColor Blue(30, 100, 200);
const QColor Orange(220, 120, 20);
const QColor Red(200, 40, 40);
const QColor Green(40, 150, 60);
const QColor Paper(255, 255, 255);

QPen pen(const QColor& color, qreal width = 1.4) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// An arrow pointing down (or up) with its tip at y.
void arrow(QPainter& p, const QColor& color, qreal x, qreal top, qreal bottom, bool down) {
    p.setPen(pen(color, 2));
    p.drawLine(QPointF(x, top), QPointF(x, bottom));
    // The tip sits one unit past the end of the shaft, so the head covers the shaft's round cap.
    // The head is 4 units deep and 7 wide. For example, arrow(8, 2, 12.5, down) draws a shaft from
    // 2 to 12.5, puts the tip at 13.5 and the head's base at 9.5.
    const qreal tip = down ? bottom + 1 : top - 1;
    const qreal back = down ? tip - 4 : tip + 4;
    QPainterPath head;
    head.moveTo(x, tip);
    head.lineTo(x - 3.5, back);
    head.lineTo(x + 3.5, back);
    head.closeSubpath();
    // The pen is turned off so that no outline widens the head. The brush is cleared afterwards so
    // the caller's next shapes are drawn unfilled.
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(head);
    p.setBrush(Qt::NoBrush);
}

void sheet(QPainter& p, const QRectF& r) {
    p.setPen(pen(Ink, 1));
    p.setBrush(Paper);
    p.drawRect(r);
    p.setBrush(Qt::NoBrush);
}

void textLines(QPainter& p, const QRectF& r, int lines) {
    p.setPen(pen(QColor(120, 120, 120), 1));
    for (int i = 0; i < lines; ++i) {
        // Lines are spaced 2.5 units apart starting 2.5 below the top and are inset 2 units from
        // each side. With 4 lines the last one lies at top + 10.
        const qreal y = r.top() + 2.5 + i * 2.5;
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    }
}

// A curved arrow turning back to the left (or to the right).
void turn(QPainter& p, const QColor& color, bool left) {
    QPainterPath curve;
    // The two directions mirror each other about x = 8: each x of the left curve maps to 16 − x in
    // the right one (12.5 to 3.5, 13.5 to 2.5, 6 to 10, 4.5 to 11.5). Undo and Redo differ only in
    // this flag.
    if (left) {
        curve.moveTo(12.5, 12);
        curve.cubicTo(13.5, 5, 6, 4, 4.5, 7.5);
    } else {
        curve.moveTo(3.5, 12);
        curve.cubicTo(2.5, 5, 10, 4, 11.5, 7.5);
    }
    p.setPen(pen(color, 2));
    p.drawPath(curve);
    QPainterPath head;
    const qreal x = left ? 4.5 : 11.5;
    // The head's three points mirror the same way about x = 8, which puts the head at the curve's
    // end point.
    head.moveTo(x - (left ? 1.5 : -1.5), 9.5);
    head.lineTo(x + (left ? -1 : 1), 4.5);
    head.lineTo(x + (left ? 3.5 : -3.5), 8);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(head);
    p.setBrush(Qt::NoBrush);
}

void gear(QPainter& p, const QColor& color) {
    p.setPen(pen(color, 2.2));
    for (int i = 0; i < 8; ++i) {
        // Eight teeth are drawn 45 degrees apart around the centre (8, 8), each running from
        // radius 4.5 to 6.5. The save and restore undo each translate and rotate, so the rotations
        // do not add up.
        p.save();
        p.translate(8, 8);
        p.rotate(i * 45);
        p.drawLine(QPointF(0, -4.5), QPointF(0, -6.5));
        p.restore();
    }
    p.setPen(pen(color, 1.8));
    p.drawEllipse(QPointF(8, 8), 3.6, 3.6);
}

void block(QPainter& p, const QRectF& r, const QColor& fill) {
    p.setPen(pen(Ink, 1));
    p.setBrush(fill);
    p.drawRect(r);
    p.setBrush(Qt::NoBrush);
}

using Drawing = std::function<void(QPainter&)>;

const QList<QPair<QString, Drawing>>& drawings() {
    // The order of this list is the order `Keys` returns. `Picture` searches it from the start, so
    // if a name appeared twice, only its first drawing would ever be used.
    static const QList<QPair<QString, Drawing>> list{
        {"AutomationOptions",
         [](QPainter& p) {
             gear(p, Ink);
             arrow(p, Blue, 13, 9, 14, true);
         }},
        {"GotoLastTU", [](QPainter& p) { turn(p, Green, true); }},
        {"OpenFile",
         [](QPainter& p) {
             p.setPen(pen(Ink, 1));
             p.setBrush(QColor(240, 200, 90));
             QPainterPath folder;
             folder.moveTo(1.5, 4);
             folder.lineTo(6, 4);
             folder.lineTo(7.5, 5.5);
             folder.lineTo(14.5, 5.5);
             folder.lineTo(14.5, 13.5);
             folder.lineTo(1.5, 13.5);
             folder.closeSubpath();
             p.drawPath(folder);
         }},
        {"OpenTU", [](QPainter& p) { arrow(p, Blue, 8, 2, 12.5, true); }},
        {"SegmentStatistics",
         [](QPainter& p) {
             block(p, QRectF(2, 9, 3, 5), Blue);
             block(p, QRectF(6.5, 5, 3, 9), Orange);
             block(p, QRectF(11, 2, 3, 12), Green);
         }},
        {"SelectAlternative",
         [](QPainter& p) {
             sheet(p, QRectF(2, 2, 12, 12));
             textLines(p, QRectF(5, 2, 9, 12), 4);
             p.setPen(pen(Green, 1.6));
             p.drawPolyline(QPolygonF({QPointF(2.5, 7.5), QPointF(3.8, 9), QPointF(6, 5.5)}));
         }},
        {"OpenTUup", [](QPainter& p) { arrow(p, Blue, 8, 3.5, 14, false); }},
        {"Redo", [](QPainter& p) { turn(p, Blue, false); }},
        {"Undo", [](QPainter& p) { turn(p, Blue, true); }},
        {"Search",
         [](QPainter& p) {
             p.setPen(pen(Ink, 1.6));
             p.setBrush(QColor(200, 225, 250));
             p.drawEllipse(QPointF(6.5, 6.5), 4.3, 4.3);
             p.setPen(pen(Ink, 2.6));
             p.drawLine(QPointF(9.8, 9.8), QPointF(14, 14));
         }},
        {"CombineWithPrevious",
         [](QPainter& p) {
             block(p, QRectF(2, 1.5, 12, 5), QColor(200, 225, 250));
             block(p, QRectF(2, 9.5, 12, 5), Paper);
             arrow(p, Green, 8, 4, 11, false);
         }},
        {"CombineWithNext",
         [](QPainter& p) {
             block(p, QRectF(2, 1.5, 12, 5), Paper);
             block(p, QRectF(2, 9.5, 12, 5), QColor(200, 225, 250));
             arrow(p, Green, 8, 5, 12, true);
         }},
        {"DocumentOptions",
         [](QPainter& p) {
             sheet(p, QRectF(2.5, 1.5, 9, 13));
             textLines(p, QRectF(2.5, 1.5, 9, 13), 3);
             // The translation is applied in scaled units, so the gear's centre (8, 8) lands at
             // ((8 + 12) × 0.55) = 11 on both axes, the sheet's lower right. Its ring shrinks to a
             // radius of about 2.
             p.scale(0.55, 0.55);
             p.translate(12, 12);
             gear(p, Ink);
         }},
        {"DeleteTranslation",
         [](QPainter& p) {
             sheet(p, QRectF(2, 2, 10, 12));
             textLines(p, QRectF(2, 2, 10, 12), 4);
             p.setPen(pen(Red, 2.2));
             p.drawLine(QPointF(8, 8), QPointF(14, 14));
             p.drawLine(QPointF(14, 8), QPointF(8, 14));
         }},
        {"CompareSegments",
         [](QPainter& p) {
             sheet(p, QRectF(1.5, 2, 5.5, 12));
             sheet(p, QRectF(9, 2, 5.5, 12));
             p.setPen(pen(Red, 1.2));
             p.drawLine(QPointF(3, 8), QPointF(13, 8));
         }},
        {"GeneralOptions", [](QPainter& p) { gear(p, Ink); }},
        {"CopySource",
         [](QPainter& p) {
             sheet(p, QRectF(1.5, 1.5, 8, 10));
             textLines(p, QRectF(1.5, 1.5, 8, 10), 3);
             sheet(p, QRectF(6.5, 4.5, 8, 10));
             textLines(p, QRectF(6.5, 4.5, 8, 10), 3);
         }},
        {"SeparateAtCursor",
         [](QPainter& p) {
             block(p, QRectF(1.5, 5, 5, 6), QColor(200, 225, 250));
             block(p, QRectF(9.5, 5, 5, 6), QColor(200, 225, 250));
             p.setPen(pen(Red, 1.6));
             p.drawLine(QPointF(8, 2), QPointF(8, 14));
         }},
        {"CloseTU",
         [](QPainter& p) {
             p.setPen(pen(Green, 2.4));
             p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6, 12), QPointF(13.5, 3.5)}));
         }},
        {"StartHelp",
         [](QPainter& p) {
             p.setPen(pen(Blue, 1.4));
             p.setBrush(QColor(220, 235, 255));
             p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
             QFont font = p.font();
             // The font is set in grid units, so a pixel size of 10 is painted 20 pixels high
             // after the painter's scale.
             font.setPixelSize(10);
             font.setBold(true);
             p.setFont(font);
             p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
         }},
        {"GotoTU",
         [](QPainter& p) {
             arrow(p, Orange, 5, 2, 12.5, true);
             arrow(p, Orange, 11, 2, 12.5, true);
         }},
        {"CopySourceInNextTU",
         [](QPainter& p) {
             sheet(p, QRectF(1.5, 1.5, 8, 10));
             textLines(p, QRectF(1.5, 1.5, 8, 10), 3);
             arrow(p, Blue, 12.5, 3, 12.5, true);
         }},
        {"GotoTUup",
         [](QPainter& p) {
             arrow(p, Orange, 5, 3.5, 14, false);
             arrow(p, Orange, 11, 3.5, 14, false);
         }},
    };
    return list;
}

QIcon draw(const Drawing& drawing) {
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A scale of Size / 16 = 2 maps the 16-unit grid onto the 32-pixel pixmap. Changing `Size`
    // resizes every picture without touching any coordinate.
    painter.scale(Size / 16.0, Size / 16.0);
    drawing(painter);
    // Painting is ended before the pixmap is handed to the icon, so the icon receives the finished
    // picture.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

const QStringList& Keys() {
    // The key list is built once, on the first call, from the drawing list and in its order.
    static const QStringList keys = [] {
        QStringList list;
        for (const auto& entry : drawings())
            list << entry.first;
        return list;
    }();
    return keys;
}

QIcon Picture(const QString& key) {
    // The cache holds only keys that were found. An unknown key is never stored, so each request
    // for one searches the whole list again and returns a null icon.
    static QHash<QString, QIcon> pictures;
    if (const auto found = pictures.constFind(key); found != pictures.cend())
        return *found;
    for (const auto& [name, drawing] : drawings()) {
        if (name == key)
            return *pictures.insert(key, draw(drawing));
    }
    return QIcon();
}

} // namespace Icons
