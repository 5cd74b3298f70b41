/*
 * Draws the numbered list pictures and the button pictures as QIcons and keeps each one once it is
 * built. imagenLista and imagenBoton look in their own cache and, on a miss, call paintIcon, which
 * sets up a scaled painter for each size and calls back into draw or drawButton. These combine
 * small shape functions that set the pen and brush they need, so what is drawn later lies on top.
 * The caches have no lock and QPixmap belongs to the GUI thread, so ask for icons from there.
 */
#include "ImageList.h"

#include "SectionTree.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace reten {

namespace {

// Every picture is drawn on a 32 x 32 grid and scaled to the requested size.
const QColor ink(48, 56, 64);
const QColor paper(250, 250, 245);
const QColor folder(240, 196, 80);
const QColor folderDark(214, 160, 48);
const QColor green(46, 160, 67);
const QColor red(208, 48, 48);
const QColor blue(52, 110, 190);
const QColor gold(232, 184, 40);
const QColor grey(150, 156, 164);

// The width is in grid units and scales with the picture: 2 units are 1 pixel in a 16-pixel icon.
QPen outline(qreal width = 2.0) {
    return QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Ruled lines start 6 below the top and stop 3 short of the bottom. A sheet from y 3 to 29 gets
// them at 9, 14, 19 and 24.
void sheet(QPainter &p, const QRectF &r, bool lines) {
    p.setPen(outline());
    p.setBrush(paper);
    p.drawRect(r);
    if (lines) {
        p.setPen(QPen(grey, 1.5));
        for (qreal y = r.top() + 6; y < r.bottom() - 3; y += 5)
            p.drawLine(QPointF(r.left() + 4, y), QPointF(r.right() - 4, y));
    }
}

// The three points are fractions of the area, so the mark keeps its form at any size. For the area
// (8, 9, 17, 14) they are (8, 16.7), (14.46, 23) and (25, 9).
void tick(QPainter &p, const QRectF &area, qreal width) {
    QPainterPath path;
    path.moveTo(area.left(), area.top() + area.height() * 0.55);
    path.lineTo(area.left() + area.width() * 0.38, area.bottom());
    path.lineTo(area.right(), area.top());
    p.setPen(QPen(green, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void cross(QPainter &p, const QRectF &r, qreal width) {
    p.setPen(QPen(red, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

// Round caps add half the pen's width to each end, so an arm of 5 reaches 7 from the centre.
void plus(QPainter &p, const QPointF &c, qreal half) {
    p.setPen(QPen(green, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() - half, c.y()), QPointF(c.x() + half, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - half), QPointF(c.x(), c.y() + half));
}

// The tab goes first so that the body, which starts at y 10, hides its lower edge.
void closedFolder(QPainter &p) {
    p.setPen(outline());
    p.setBrush(folderDark);
    p.drawRect(QRectF(3, 7, 11, 5));
    p.setBrush(folder);
    p.drawRect(QRectF(3, 10, 26, 18));
}

// The slanted front is painted last, over the tab and the back. The count given to drawPolygon
// must match the array, here and in the other shapes.
void openFolder(QPainter &p) {
    p.setPen(outline());
    p.setBrush(folderDark);
    p.drawRect(QRectF(3, 7, 11, 5));
    p.drawRect(QRectF(3, 10, 24, 18));
    p.setBrush(folder);
    const QPointF front[] = {{7, 15}, {30, 15}, {26, 28}, {3, 28}};
    p.drawPolygon(front, 4);
}

// The roof's base is at 16 and the walls start at 15, so the roof must come after the walls to
// cover their top edge.
void house(QPainter &p, const QColor &roof) {
    p.setPen(outline());
    p.setBrush(paper);
    p.drawRect(QRectF(7, 15, 18, 14));
    p.setBrush(roof);
    const QPointF top[] = {{3, 16}, {16, 4}, {29, 16}};
    p.drawPolygon(top, 3);
    p.setBrush(folderDark);
    p.drawRect(QRectF(14, 21, 5, 8));
}

// drawPie takes sixteenths of a degree, so 180 * 16 is a half turn and only the upper half of the
// box is filled. With size 6 and the head at y 10, the box starts at 15.4 and is 14.4 high, so the
// shoulders end at 22.6.
void person(QPainter &p, const QPointF &head, qreal size, const QColor &body) {
    p.setPen(outline(1.8));
    p.setBrush(body);
    p.drawPie(QRectF(head.x() - size, head.y() + size * 0.9, size * 2, size * 2.4), 0, 180 * 16);
    p.setBrush(QColor(246, 214, 180));
    p.drawEllipse(head, size * 0.6, size * 0.6);
}

void coin(QPainter &p, qreal x, qreal y) {
    p.setPen(outline(1.6));
    p.setBrush(gold);
    p.drawEllipse(QRectF(x, y, 16, 7));
}

// The order gives the depth: the upper sheet goes behind the body and the lower one in front of
// it.
void printer(QPainter &p) {
    p.setPen(outline());
    p.setBrush(paper);
    p.drawRect(QRectF(9, 3, 14, 10));
    p.setBrush(grey);
    p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
    p.setBrush(paper);
    p.drawRect(QRectF(9, 19, 14, 10));
    p.setPen(QPen(green, 2));
    // A point takes the size of its pen, so this is a green light 2 units wide.
    p.drawPoint(QPointF(25, 16));
}

void diskette(QPainter &p) {
    p.setPen(outline());
    p.setBrush(blue);
    const QPointF body[] = {{4, 4}, {25, 4}, {28, 7}, {28, 28}, {4, 28}};
    p.drawPolygon(body, 5);
    p.setBrush(QColor(210, 214, 220));
    p.drawRect(QRectF(9, 4, 13, 8));
    p.setBrush(paper);
    p.drawRect(QRectF(8, 17, 16, 11));
}

// The handle is drawn first because its round cap reaches under the rim of the lens.
void magnifier(QPainter &p) {
    p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 20), QPointF(28, 28));
    p.setPen(outline(2.5));
    p.setBrush(QColor(200, 228, 248));
    p.drawEllipse(QPointF(13, 13), 9, 9);
}

void trash(QPainter &p) {
    p.setPen(outline());
    p.setBrush(grey);
    p.drawRect(QRectF(8, 9, 16, 20));
    p.drawRect(QRectF(5, 6, 22, 3));
    p.drawRect(QRectF(13, 3, 6, 3));
    p.setPen(QPen(ink, 1.5));
    for (qreal x : {12.0, 16.0, 20.0})
        p.drawLine(QPointF(x, 13), QPointF(x, 26));
}

void idCard(QPainter &p) {
    p.setPen(outline());
    p.setBrush(QColor(214, 232, 250));
    p.drawRoundedRect(QRectF(2, 7, 28, 19), 3, 3);
    person(p, QPointF(10, 14), 4.5, blue);
    // person leaves its own thinner outline as the pen, so the pen for the text lines is set after
    // it.
    p.setPen(QPen(ink, 2));
    p.drawLine(QPointF(17, 13), QPointF(26, 13));
    p.drawLine(QPointF(17, 18), QPointF(26, 18));
    p.drawLine(QPointF(17, 22), QPointF(23, 22));
}

void ledger(QPainter &p) {
    p.setPen(outline());
    p.setBrush(paper);
    p.drawRect(QRectF(4, 4, 24, 24));
    p.setBrush(QColor(200, 228, 200));
    p.drawRect(QRectF(4, 4, 24, 6));
    p.setPen(QPen(grey, 1.5));
    for (qreal y : {15.0, 20.0, 25.0})
        p.drawLine(QPointF(5, y), QPointF(27, y));
    // The column lines start at y 10, where the header band ends, and so do not cross it.
    p.drawLine(QPointF(12, 10), QPointF(12, 27));
    p.drawLine(QPointF(20, 10), QPointF(20, 27));
}

// Each bar ends at y 28 (16 + 12, 9 + 19, 4 + 24), just above the base line at 29.
void bars(QPainter &p) {
    p.setPen(outline(1.8));
    p.setBrush(QColor(228, 120, 60));
    p.drawRect(QRectF(5, 16, 6, 12));
    p.setBrush(gold);
    p.drawRect(QRectF(13, 9, 6, 19));
    p.setBrush(green);
    p.drawRect(QRectF(21, 4, 6, 24));
    p.setPen(outline());
    p.drawLine(QPointF(3, 29), QPointF(29, 29));
}

void pen(QPainter &p) {
    sheet(p, QRectF(4, 3, 18, 26), true);
    p.setPen(outline(1.6));
    p.setBrush(blue);
    const QPointF body[] = {{26, 6}, {30, 10}, {17, 25}, {13, 21}};
    p.drawPolygon(body, 4);
    p.setBrush(ink);
    // The nib shares the edge from (13, 21) to (17, 25) with the body; move both together.
    const QPointF nib[] = {{13, 21}, {17, 25}, {11, 28}};
    p.drawPolygon(nib, 3);
}

void building(QPainter &p) {
    p.setPen(outline());
    p.setBrush(QColor(220, 214, 196));
    const QPointF roof[] = {{2, 11}, {16, 3}, {30, 11}};
    p.drawPolygon(roof, 3);
    p.drawRect(QRectF(4, 25, 24, 4));
    p.setBrush(paper);
    // The columns fill exactly the space from 12 to 25, where the base slab begins.
    for (qreal x : {6.0, 13.5, 21.0})
        p.drawRect(QRectF(x, 12, 5, 13));
}

// A number without a case paints nothing, which leaves a fully transparent picture. A new picture
// needs a case here and must also lie within imagen::Cantidad, or imagenLista turns it away.
void draw(QPainter &p, int number) {
    switch (number) {
    case 1:
        closedFolder(p);
        break;
    case 2:
        p.setPen(outline());
        p.setBrush(paper);
        p.drawRoundedRect(QRectF(3, 3, 26, 26), 4, 4);
        tick(p, QRectF(8, 9, 17, 14), 4.5);
        break;
    case 3:
        cross(p, QRectF(7, 7, 18, 18), 5);
        break;
    case 4:
        p.setPen(outline());
        p.setBrush(blue);
        p.drawEllipse(QPointF(16, 16), 13, 13);
        p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
        // The arc starts at 150 degrees and goes 240 clockwise, ending at the bottom of its box,
        // (16, 17), where the stem of the question mark begins.
        p.drawArc(QRectF(11, 8, 10, 9), 150 * 16, -240 * 16);
        p.drawLine(QPointF(16, 17), QPointF(16, 19));
        p.drawPoint(QPointF(16, 24));
        break;
    case 5:
        // Coins are stacked from the bottom up: each is 7 high and placed 5 above the last, so it
        // covers the back of the one below.
        coin(p, 8, 22);
        coin(p, 8, 17);
        coin(p, 8, 12);
        coin(p, 8, 7);
        break;
    case 6:
        sheet(p, QRectF(6, 3, 20, 26), true);
        break;
    case 7:
        openFolder(p);
        break;
    case 8:
        printer(p);
        break;
    case 9:
        diskette(p);
        break;
    case 10:
        magnifier(p);
        break;
    case 11:
        trash(p);
        break;
    case 12:
        // The green figure is further back and must be drawn before the blue one.
        person(p, QPointF(20, 10), 6, green);
        person(p, QPointF(11, 13), 6, blue);
        break;
    case 13:
        ledger(p);
        break;
    case 14:
        idCard(p);
        break;
    case 15:
        house(p, red);
        break;
    case 16:
        bars(p);
        break;
    case 17:
        pen(p);
        break;
    case 18:
        house(p, blue);
        p.setPen(outline(1.6));
        p.setBrush(gold);
        p.drawEllipse(QPointF(25, 8), 4.5, 4.5);
        break;
    case 19:
        building(p);
        break;
    default:
        break;
    }
}

// Button pictures compose the list's pictures with a sign.
void drawButton(QPainter &p, int index) {
    switch (index) {
    case 0: // add an agent
        idCard(p);
        // A disc without an outline clears a corner of the card so that the plus stands out. Its
        // radius of 7 is just what the plus reaches, caps included.
        p.setPen(Qt::NoPen);
        p.setBrush(paper);
        p.drawEllipse(QPointF(25, 25), 7, 7);
        plus(p, QPointF(25, 25), 5);
        break;
    case 1: // modify the agent
        pen(p);
        break;
    case 2: // delete the agent
        idCard(p);
        cross(p, QRectF(18, 18, 11, 11), 4);
        break;
    case 3: // delete the selected section
        trash(p);
        break;
    case 4: // leave the system
        p.setPen(outline());
        p.setBrush(QColor(180, 130, 80));
        p.drawRect(QRectF(5, 3, 15, 26));
        p.setPen(QPen(red, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The three strokes meet at (29, 16), and their round caps make one clean arrow tip.
        p.drawLine(QPointF(14, 16), QPointF(29, 16));
        p.drawLine(QPointF(24, 11), QPointF(29, 16));
        p.drawLine(QPointF(24, 21), QPointF(29, 16));
        break;
    case 5:
        printer(p);
        break;
    case 6:
        diskette(p);
        break;
    default:
        break;
    }
}

// Paints the picture afresh for each size instead of shrinking one image, so edges stay sharp. The
// callable always draws in 32 x 32 units; at 24 pixels the scale is 0.75.
template <typename Painter> QIcon paintIcon(Painter painter) {
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 32.0, size / 32.0);
        painter(p);
        // The painter has to let go of the pixmap before the icon takes its copy.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

// A number outside 1 to Cantidad gives a null icon and never enters the cache. The others are
// painted on first use; later calls return a cheap shared copy.
QIcon imagenLista(int number) {
    static QHash<int, QIcon> cache;
    if (number < 1 || number > imagen::Cantidad)
        return {};
    auto it = cache.find(number);
    if (it == cache.end())
        it = cache.insert(number, paintIcon([number](QPainter &p) { draw(p, number); }));
    return *it;
}

// There is no range test here: an index without a picture gives a transparent icon, which is
// cached and is not null.
QIcon imagenBoton(int index) {
    static QHash<int, QIcon> cache;
    auto it = cache.find(index);
    if (it == cache.end())
        it = cache.insert(index, paintIcon([index](QPainter &p) { drawButton(p, index); }));
    return *it;
}

} // namespace reten
