/*
 * Paints the button icons, the application icon and the main window's backdrop with QPainter, so
 * no image is loaded. Button pictures use a grid of 32 x 32 units: dibujarBoton scales the painter
 * to the pixmap, paints the tile and lets dibujarGlifo add the figure for the number. iconoBoton
 * and iconoAplicacion gather several sizes of that result in one QIcon. fondoMDI stands apart and
 * scales its emblem by its own rule.
 */
#include "IconosMDI.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

const QColor blanco(255, 255, 255);
const QColor dorado(247, 201, 72);

// Uses whatever pen and brush are set, so the caller picks the colour first. All measures follow
// from the radius: with 2.5 at (10.5, 13.5) the box for the shoulders starts at (6, 16.75) and is
// 9 wide and 8 high.
void cabeza(QPainter &p, QPointF centro, qreal radio) {
    p.drawEllipse(centro, radio, radio);
    QPainterPath hombros;
    const QRectF cuerpo(centro.x() - radio * 1.8, centro.y() + radio * 1.3, radio * 3.6,
                        radio * 3.2);
    hombros.moveTo(cuerpo.left(), cuerpo.bottom());
    // Qt counts positive angles counter-clockwise, so a sweep of -180 from 180 degrees runs from
    // the left over the top to the right.
    hombros.arcTo(cuerpo, 180, -180);
    hombros.closeSubpath();
    p.drawPath(hombros);
}

// Leaves the brush blue after the door. A caller that goes on drawing must set its own, as the
// special address does with gold.
void casa(QPainter &p) {
    QPainterPath techo;
    techo.moveTo(4, 16);
    techo.lineTo(16, 5);
    techo.lineTo(28, 16);
    techo.closeSubpath();
    p.drawPath(techo);
    p.drawRect(QRectF(8, 15, 16, 12));
    p.setBrush(QColor(40, 90, 150));
    p.drawRect(QRectF(14, 19, 5, 8));
}

// The size is set in pixels, which here are grid units, so the text grows with the painter's scale
// and not with the screen's resolution. Text takes the pen's colour, and dibujarGlifo starts
// without a pen, so callers set one first.
void texto(QPainter &p, const QRectF &r, const QString &t, int puntos) {
    QFont f(u"Liberation Sans"_s);
    f.setPixelSize(puntos);
    f.setBold(true);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, t);
}

// Starts from no pen and a white brush, so shapes are plain fills unless a case changes that. A
// number without a case draws nothing and leaves the tile bare.
void dibujarGlifo(QPainter &p, int numero) {
    p.setPen(Qt::NoPen);
    p.setBrush(blanco);
    switch (numero) {
    case 1: // identity card
        p.drawRoundedRect(QRectF(4, 8, 24, 17), 2, 2);
        p.setBrush(QColor(40, 90, 150));
        cabeza(p, QPointF(10.5, 13.5), 2.5);
        p.drawRect(QRectF(16, 12, 9, 2));
        p.drawRect(QRectF(16, 16, 9, 2));
        p.drawRect(QRectF(16, 20, 6, 2));
        break;
    case 2: // fiscal address
        casa(p);
        break;
    case 3: // special address
        casa(p);
        p.setBrush(dorado);
        p.drawEllipse(QPointF(25, 7), 4.5, 4.5);
        break;
    case 4: // person and company
        cabeza(p, QPointF(10, 11), 3.5);
        p.drawRect(QRectF(19, 9, 9, 18));
        p.setBrush(QColor(40, 90, 150));
        // The windows start at 11, 16 and 21 and are 3 high, which keeps them inside the building,
        // from 9 to 27.
        for (int fila = 0; fila < 3; ++fila) {
            p.drawRect(QRectF(21, 11 + fila * 5, 2, 3));
            p.drawRect(QRectF(24.5, 11 + fila * 5, 2, 3));
        }
        break;
    case 5: // activities: bars
        // Top plus height is 27 for the three bars (18 + 9, 12 + 15, 6 + 21), which gives them a
        // common base. Change both numbers together.
        p.drawRect(QRectF(6, 18, 5, 9));
        p.drawRect(QRectF(13.5, 12, 5, 15));
        p.drawRect(QRectF(21, 6, 5, 21));
        break;
    case 6: // collection regimes
        p.setPen(blanco);
        texto(p, QRectF(0, 0, 32, 32), u"%"_s, 24);
        break;
    case 7: // members
        cabeza(p, QPointF(9, 12), 3);
        cabeza(p, QPointF(23, 12), 3);
        // The gold figure comes last because its shoulders overlap those of the two white ones.
        p.setBrush(dorado);
        cabeza(p, QPointF(16, 9), 3.5);
        break;
    case 8: { // annex I: document with amounts
        QPainterPath hoja;
        hoja.moveTo(7, 4);
        hoja.lineTo(20, 4);
        hoja.lineTo(26, 10);
        hoja.lineTo(26, 28);
        hoja.lineTo(7, 28);
        hoja.closeSubpath();
        p.drawPath(hoja);
        p.setPen(QColor(40, 90, 150));
        texto(p, QRectF(7, 8, 19, 20), u"$"_s, 16);
        break;
    }
    case 9: { // signer: pen over a signature line
        // The pen is drawn upright around the origin, then moved and turned as a whole. Restoring
        // brings back the unturned grid for the signature, and also the earlier pen and brush, so
        // both are set again below.
        p.save();
        p.translate(16, 14);
        p.rotate(45);
        p.drawRoundedRect(QRectF(-3, -12, 6, 18), 1.5, 1.5);
        QPainterPath punta;
        punta.moveTo(-3, 6);
        punta.lineTo(3, 6);
        punta.lineTo(0, 11);
        punta.closeSubpath();
        p.setBrush(dorado);
        p.drawPath(punta);
        p.restore();
        p.setPen(QPen(blanco, 2, Qt::SolidLine, Qt::RoundCap));
        // Without this the open curve would be filled as if it were closed.
        p.setBrush(Qt::NoBrush);
        QPainterPath firma;
        firma.moveTo(4, 27);
        firma.cubicTo(8, 21, 10, 31, 14, 26);
        firma.cubicTo(16, 24, 18, 28, 28, 27);
        p.drawPath(firma);
        break;
    }
    case 10: { // exit: door and arrow
        p.drawRect(QRectF(6, 5, 12, 23));
        p.setBrush(QColor(170, 40, 40));
        p.drawEllipse(QPointF(15, 17), 1.2, 1.2);
        p.setBrush(blanco);
        QPainterPath flecha;
        flecha.moveTo(19, 14.5);
        flecha.lineTo(24, 14.5);
        flecha.lineTo(24, 10.5);
        flecha.lineTo(30, 16.5);
        flecha.lineTo(24, 22.5);
        flecha.lineTo(24, 18.5);
        flecha.lineTo(19, 18.5);
        flecha.closeSubpath();
        p.drawPath(flecha);
        break;
    }
    default:
        break;
    }
}

QPixmap dibujarBoton(int numero, int lado) {
    QPixmap pixmap(lado, lado);
    // A new pixmap has undefined contents; the corners outside the rounded tile stay clear only
    // because of this fill.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on one unit is lado / 32 pixels: at 48 pixels the scale is 1.5 and the one-unit
    // border is 1.5 pixels wide.
    p.scale(lado / 32.0, lado / 32.0);
    const bool salir = numero == 10;
    QLinearGradient fondo(0, 0, 0, 32);
    fondo.setColorAt(0, salir ? QColor(214, 76, 66) : QColor(72, 132, 204));
    fondo.setColorAt(1, salir ? QColor(160, 36, 30) : QColor(30, 78, 148));
    p.setPen(QPen(QColor(16, 40, 80, 160), 1));
    p.setBrush(fondo);
    // The half-unit inset keeps the whole border inside the pixmap, as a pen one unit wide reaches
    // half a unit to each side.
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 6, 6);
    dibujarGlifo(p, numero);
    return pixmap;
}

} // namespace

QIcon iconoBoton(int numero) {
    QIcon icono;
    for (int lado : {16, 24, 32, 48, 64})
        icono.addPixmap(dibujarBoton(numero, lado));
    return icono;
}

QIcon iconoAplicacion() {
    QIcon icono;
    for (int lado : {16, 32, 64})
        icono.addPixmap(dibujarBoton(8, lado));
    return icono;
}

QPixmap fondoMDI(const QSize &tamano) {
    // A size with no width or no height would give a null pixmap that cannot be painted on, so a
    // small square takes its place.
    const QSize lado = tamano.isEmpty() ? QSize(16, 16) : tamano;
    QPixmap pixmap(lado);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centro(lado.width() / 2.0, lado.height() / 2.0);
    // The radius goes beyond the corners: for 1600 x 900 it is 1120 and a corner lies about 918
    // from the centre, so the darkest colour is not quite reached.
    QRadialGradient degradado(centro, qMax(lado.width(), lado.height()) * 0.7);
    degradado.setColorAt(0, QColor(18, 52, 110));
    degradado.setColorAt(1, QColor(4, 18, 52));
    p.fillRect(pixmap.rect(), degradado);

    // The emblem: a sworn declaration sheet with a seal, faint in the middle.
    const qreal escala = qMin(lado.width() / 800.0, lado.height() / 420.0);
    // The emblem is laid out for 800 x 420 and the tighter side decides its scale. It is left out
    // unless the area is more than 160 wide and 84 high; the 16 x 16 fallback gives 0.02.
    if (escala > 0.2) {
        // Moving before scaling keeps the centre in real pixels and puts the emblem's origin
        // there, hence the negative coordinates.
        p.translate(centro);
        p.scale(escala, escala);
        p.setPen(QPen(QColor(255, 255, 255, 40), 3));
        p.setBrush(QColor(255, 255, 255, 18));
        QPainterPath hoja;
        hoja.moveTo(-80, -120);
        hoja.lineTo(50, -120);
        hoja.lineTo(90, -80);
        hoja.lineTo(90, 120);
        hoja.lineTo(-80, 120);
        hoja.closeSubpath();
        p.drawPath(hoja);
        // Seven lines from y -70 to 62; the third and the sixth stop at 20 instead of 65, like the
        // ends of paragraphs.
        for (int i = 0; i < 7; ++i)
            p.drawLine(QPointF(-55, -70 + i * 22), QPointF(i % 3 == 2 ? 20 : 65, -70 + i * 22));
        p.setBrush(QColor(247, 201, 72, 45));
        p.setPen(QPen(QColor(247, 201, 72, 70), 3));
        p.drawEllipse(QPointF(60, 90), 38, 38);
        p.setPen(QColor(255, 255, 255, 60));
        QFont f(u"Liberation Sans"_s);
        f.setPixelSize(24);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(-360, 140, 720, 40), Qt::AlignCenter,
                   u"DECLARACION JURADA, RELEVAMIENTO DE DATOS"_s);
    }
    return pixmap;
}

} // namespace reten
