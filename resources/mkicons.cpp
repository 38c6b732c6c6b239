// Draws the desktop's icons from the 32 x 32 icon design: hicolor PNGs at every size, scaled
// by nearest neighbour so the pixel art stays crisp, and a scalable SVG of the same pixels.
//
//   mkicons OUTDIR icon1.txt NAME

#include "palette.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTextStream>
#include <QtGui/QImage>

#include <cstdio>

namespace {

// An unreadable file gives an empty list, the same result as a file with no pixel rows. Blank
// lines and lines starting with '#' are dropped, so the index in the list is the design's y
// coordinate.
QStringList readDesign(const QString &path)
{
    QFile file(path);
    QStringList rows;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    for (const QString &line : QString::fromLatin1(file.readAll()).split(u'\n')) {
        if (!line.isEmpty() && !line.startsWith(u'#'))
            rows << line;
    }
    return rows;
}

// The palette lookup returns -1 for '-' and for letters it does not know, and both become a fully
// transparent pixel. Palette colours come back opaque.
QRgb colourOf(QChar letter)
{
    const int index = zembrik::palette::indexOf(letter.toLatin1());
    if (index < 0)
        return qRgba(0, 0, 0, 0);
    const auto &c = zembrik::palette::colours[index];
    return qRgb(c.r, c.g, c.b);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fputs("usage: mkicons OUTDIR icon1.txt NAME\n", stderr);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    const QStringList design = readDesign(QString::fromLocal8Bit(argv[2]));
    // This also catches a file that could not be read, because readDesign then returns no rows.
    if (design.size() != 32) {
        std::fputs("mkicons: the design must be 32 rows\n", stderr);
        return 1;
    }

    for (int size : {16, 22, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32);
        for (int y = 0; y < size; ++y) {
            // The centre mapping below uses integers only and stays within 0 to 31. At size 16, x
            // = 0 gives 1 * 32 / 32 = 1 and x = 15 gives 31, so every second design column is
            // used; at size 64, x = 0 and x = 1 both give column 0.
            for (int x = 0; x < size; ++x) {
                // The design pixel under this pixel's centre.
                const int sx = (2 * x + 1) * 32 / (2 * size), sy = (2 * y + 1) * 32 / (2 * size);
                image.setPixel(x, y, colourOf(design[sy].at(sx)));
            }
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        if (!QDir().mkpath(dir) || !image.save(dir + u'/' + name + ".png", "PNG"))
            return 1;
    }

    QDir().mkpath(out + "/scalable/apps");
    QFile svg(out + "/scalable/apps/" + name + ".svg");
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Text))
        return 1;
    QTextStream s(&svg);
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
         "viewBox=\"0 0 32 32\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb c = colourOf(design[y].at(x));
            // Transparent pixels get no rectangle, so the background shows through. The mask drops
            // the alpha byte and the padding keeps six digits: dark red becomes "800000" and black
            // "000000".
            if (qAlpha(c))
                s << QStringLiteral(
                             "<rect x=\"%1\" y=\"%2\" width=\"1\" height=\"1\" fill=\"#%3\"/>\n")
                                .arg(x)
                                .arg(y)
                                .arg(c & 0xFFFFFF, 6, 16, QChar(u'0'));
        }
    }
    s << "</svg>\n";
    return 0;
}
