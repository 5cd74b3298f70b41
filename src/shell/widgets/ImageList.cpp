/*
 * Turns picture numbers into icons from the resources; a number out of range gives an empty icon.
 */
#include "ImageList.h"

#include "declaration/SectionCatalogue.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace reten {

QIcon listImage(int number) {
    static QHash<int, QIcon> cache;
    if (number < 1 || number > treePicture::Count)
        return {};
    auto it = cache.find(number);
    // Two digits, padded with a zero: number 2 reads lista02.png.
    if (it == cache.end())
        it = cache.insert(number, QIcon(u":/icons/lista%1.png"_s.arg(number, 2, 10, QChar(u'0'))));
    return *it;
}

QIcon buttonImage(int index) {
    if (index < 0 || index > 6)
        return {};
    return QIcon(u":/icons/boton%1.png"_s.arg(index));
}

} // namespace reten
