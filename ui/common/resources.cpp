#include "resources.h"

#include <QtGui/QImageReader>

namespace zembrik {

QString resourcePath(int id)
{
    return id == ProgramIcon ? QStringLiteral(":/zembrik/1.ico")
                             : QStringLiteral(":/zembrik/%1.bmp").arg(id);
}

QImage loadBitmap(int id)
{
    return QImage(resourcePath(id), "BMP");
}

QIcon programIcon()
{
    // The group also holds fully transparent images (monochrome and 48 x 48); an icon engine
    // picking one of those would show nothing, so only images with a visible pixel are used.
    QIcon icon;
    QImageReader reader(resourcePath(ProgramIcon), "ICO");
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (!reader.jumpToImage(i))
            break;
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
        bool visible = false;
        for (int y = 0; y < image.height() && !visible; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width() && !visible; ++x)
                visible = qAlpha(line[x]) != 0;
        }
        if (visible)
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace zembrik
