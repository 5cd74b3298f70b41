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

QIcon applicationIcon() {
    QIcon icon;
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(u":/icons/aplicacion%1.png"_s.arg(side));
    return icon;
}

QPixmap mdiBackground(const QSize &size) {
    const QSize side = size.isEmpty() ? QSize(16, 16) : size;
    QPixmap pixmap(side);
    QPainter p(&pixmap);
    const QPointF centre(side.width() / 2.0, side.height() / 2.0);
    QRadialGradient gradient(centre, qMax(side.width(), side.height()) * 0.7);
    gradient.setColorAt(0, QColor(18, 52, 110));
    gradient.setColorAt(1, QColor(4, 18, 52));
    p.fillRect(pixmap.rect(), gradient);

    // The emblem, faint in the middle: it is drawn for an area of 800 x 420
    // (the image holds it at twice that) and scaled to fit the window.
    const qreal scale = qMin(side.width() / 800.0, side.height() / 420.0);
    if (scale > 0.2) {
        static const QImage emblem(u":/icons/emblema.png"_s);
        const QSize measure = (QSizeF(800, 420) * scale).toSize();
        const QImage image =
            emblem.scaled(measure, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        p.drawImage(
            QPointF(centre.x() - measure.width() / 2.0, centre.y() - measure.height() / 2.0),
            image);
    }
    return pixmap;
}

} // namespace reten
