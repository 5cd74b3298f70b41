#include "IconosMDI.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>

using namespace Qt::StringLiterals;

namespace reten {

QIcon toolBarIcon(const QString &name) {
    const QString path = u":/icons/"_s + name + u".png"_s;
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

QIcon iconoAplicacion() {
    QIcon icono;
    for (int lado : {16, 22, 24, 32, 48, 64, 128, 256})
        icono.addFile(u":/icons/aplicacion%1.png"_s.arg(lado));
    return icono;
}

QPixmap fondoMDI(const QSize &tamano) {
    const QSize lado = tamano.isEmpty() ? QSize(16, 16) : tamano;
    QPixmap pixmap(lado);
    QPainter p(&pixmap);
    const QPointF centro(lado.width() / 2.0, lado.height() / 2.0);
    QRadialGradient degradado(centro, qMax(lado.width(), lado.height()) * 0.7);
    degradado.setColorAt(0, QColor(18, 52, 110));
    degradado.setColorAt(1, QColor(4, 18, 52));
    p.fillRect(pixmap.rect(), degradado);

    // The emblem, faint in the middle: it is drawn for an area of 800 x 420
    // (the image holds it at twice that) and scaled to fit the window.
    const qreal escala = qMin(lado.width() / 800.0, lado.height() / 420.0);
    if (escala > 0.2) {
        static const QImage emblema(u":/icons/emblema.png"_s);
        const QSize medida = (QSizeF(800, 420) * escala).toSize();
        const QImage imagen =
            emblema.scaled(medida, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        p.drawImage(QPointF(centro.x() - medida.width() / 2.0, centro.y() - medida.height() / 2.0),
                    imagen);
    }
    return pixmap;
}

} // namespace reten
