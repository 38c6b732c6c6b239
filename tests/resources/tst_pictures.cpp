// The pictures the program carries, decoded byte by byte and compared with their pixel maps.
#include "tests/support/pixelmap.h"
#include "ui/common/resources.h"

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

using namespace zembrik;

namespace {

// The palette in its required order, written out here so the files are checked against it.
const QList<QRgb> palette16
        = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
           0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Gives a design letter its colour as a bare 0xRRGGBB number with no alpha bits, the same form
// readDib keeps its palette in, so the two compare with ==. Callers must deal with '-' (clear)
// themselves, since here it ends the run like any unknown letter.
QRgb colourOf(char letter)
{
    switch (letter) {
    case 'K':
        return 0x000000;
    case 'M':
        return 0x800000;
    case 'D':
        return 0x808080;
    case 'L':
        return 0xC0C0C0;
    case 'R':
        return 0xFF0000;
    case 'Y':
        return 0xFFFF00;
    case 'W':
        return 0xFFFFFF;
    }
    qFatal("unknown letter %c", letter);
}

QByteArray shipped(int id)
{
    QFile file(resourcePath(id));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("resource %d is missing", id);
    return file.readAll();
}

// Builds a little-endian number of up to 4 bytes by starting at its last byte and shifting down to
// the first: 76 00 00 00 gives 0x76, or 118.
quint32 le(const QByteArray &bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | quint8(bytes.at(at + i));
    return value;
}

struct Dib
{
    int width = 0;
    int height = 0; // of the colour image (an icon's header says twice this)
    int bits = 0;
    QList<QRgb> palette;
    QList<QList<int>> indexes; // [row][column], row 0 at the top
    QList<QList<bool>> clear; // the AND mask, for icons
};

// Reads a BITMAPINFOHEADER-based image at offset: header, palette, bottom-up rows.
Dib readDib(const QByteArray &bytes, qsizetype at, bool withMask)
{
    Dib dib;
    if (le(bytes, at, 4) != 40)
        qFatal("not a BITMAPINFOHEADER");
    dib.width = int(le(bytes, at + 4, 4));
    dib.height = int(le(bytes, at + 8, 4)) / (withMask ? 2 : 1);
    dib.bits = int(le(bytes, at + 14, 2));
    if (le(bytes, at + 16, 4) != 0)
        qFatal("compressed");
    // Zero used colours stands for a full palette, 1 << 4 = 16 at 4 bits.
    const int used = int(le(bytes, at + 32, 4));
    const int colours = used ? used : 1 << dib.bits;
    // One cursor serves the whole read: the palette loop leaves it on the first pixel row, and
    // each call of rows leaves it past its last row. The colour rows must therefore be read before
    // the mask, which follows them.
    qsizetype p = at + 40;
    for (int i = 0; i < colours; ++i, p += 4)
        dib.palette << (le(bytes, p, 3) & 0xFFFFFF); // B, G, R little endian is 0xRRGGBB
    auto rows = [&](int bits, auto &&take) {
        // Rows are padded to a multiple of 4 bytes. 24 pixels at 4 bits fill 12 bytes exactly,
        // while a 48-pixel mask row needs 6 and takes 8.
        const int stride = (dib.width * bits + 31) / 32 * 4;
        for (int row = dib.height - 1; row >= 0; --row, p += stride) {
            for (int x = 0; x < dib.width; ++x) {
                const int bit = x * bits;
                const int byte = quint8(bytes.at(p + bit / 8));
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 1 starts at bit 4,
                // so the shift is 8 - 4 - 4 = 0 and the low half of the byte is taken.
                take(row, x, (byte >> (8 - bits - bit % 8)) & ((1 << bits) - 1));
            }
        }
    };
    dib.indexes.resize(dib.height, QList<int>(dib.width));
    rows(dib.bits, [&](int row, int x, int v) { dib.indexes[row][x] = v; });
    if (withMask) {
        dib.clear.resize(dib.height, QList<bool>(dib.width));
        // A set mask bit means the pixel is clear.
        rows(1, [&](int row, int x, int v) { dib.clear[row][x] = v; });
    }
    // Only a bitmap must end with its pixels; in an icon other images may follow this one.
    if (p != bytes.size() && !withMask)
        qFatal("trailing bytes");
    return dib;
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void pieceBitmaps_data();
    void pieceBitmaps();
    void programIcon();
    void qtReadsWhatIsShipped();
};

// Qt Test runs pieceBitmaps once for each row here, and the column names must match those its
// QFETCH lines ask for.
void TestPictures::pieceBitmaps_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("map");
    QTest::newRow("101 player") << 101 << "bitmap101.txt";
    QTest::newRow("102 computer") << 102 << "bitmap102.txt";
}

void TestPictures::pieceBitmaps()
{
    QFETCH(int, id);
    QFETCH(QString, map);
    const QByteArray bytes = shipped(id);
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    QCOMPARE(le(bytes, 2, 4), quint32(bytes.size()));
    const Dib dib = readDib(bytes, 14, false);
    QCOMPARE(le(bytes, 10, 4), quint32(14 + 40 + 16 * 4)); // pixels follow the palette
    QCOMPARE(dib.width, 24);
    QCOMPARE(dib.height, 22);
    QCOMPARE(dib.bits, 4);
    QCOMPARE(dib.palette, palette16);

    const QStringList rows = readPixelMap(map);
    QCOMPARE(rows.size(), 22);
    for (int y = 0; y < 22; ++y) {
        for (int x = 0; x < 24; ++x) {
            const QRgb expected = colourOf(rows[y].at(x).toLatin1());
            QVERIFY2(dib.palette[dib.indexes[y][x]] == expected,
                     qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
}

void TestPictures::programIcon()
{
    const QByteArray bytes = shipped(ProgramIcon);
    QCOMPARE(le(bytes, 0, 2), 0u);
    QCOMPARE(le(bytes, 2, 2), 1u); // icon
    QCOMPARE(le(bytes, 4, 2), 4u);

    const QStringList design = readPixelMap(QStringLiteral("icon1.txt"));
    struct Expected
    {
        int size, bits, colourCount;
        bool designed;
        QRgb black;
    };
    // In the order of the file's directory. The colour count is a single byte, so 256 colours are
    // written as 0. The last two images have no design and must be clear all over.
    const Expected images[] = {
            {32, 4, 16, true, 0x000000},
            {32, 8, 0, true, 0x040404},
            {32, 1, 2, false, 0},
            {48, 8, 0, false, 0},
    };
    for (int i = 0; i < 4; ++i) {
        // A 6-byte header comes before the 16-byte entries, so image 2 has its entry at 38.
        const qsizetype entry = 6 + 16 * i;
        const Expected &e = images[i];
        QCOMPARE(int(quint8(bytes.at(entry))), e.size);
        QCOMPARE(int(quint8(bytes.at(entry + 2))), e.colourCount);
        QCOMPARE(int(le(bytes, entry + 6, 2)), e.bits);
        const Dib dib = readDib(bytes, le(bytes, entry + 12, 4), true);
        QCOMPARE(dib.width, e.size);
        QCOMPARE(dib.height, e.size);
        QCOMPARE(dib.bits, e.bits);
        if (e.bits == 4)
            QCOMPARE(dib.palette, palette16);
        for (int y = 0; y < e.size; ++y) {
            for (int x = 0; x < e.size; ++x) {
                const char letter = e.designed ? design[y].at(x).toLatin1() : '-';
                const QString where = QStringLiteral("image %1 pixel %2,%3").arg(i).arg(x).arg(y);
                QVERIFY2(dib.clear[y][x] == (letter == '-'), qPrintable(where));
                if (letter == '-') {
                    // Transparent pixels hold black, so the mask alone decides.
                    QVERIFY2(dib.palette[dib.indexes[y][x]] == 0, qPrintable(where));
                    continue;
                }
                // Black in the 8-bit image is 0x040404, not the 0 its clear pixels hold, so K
                // takes the image's own value.
                const QRgb expected = letter == 'K' ? e.black : colourOf(letter);
                QVERIFY2(dib.palette[dib.indexes[y][x]] == expected, qPrintable(where));
            }
        }
    }
}

// Checks the pictures through the program's own loaders, where the other tests decode the bytes
// with readDib.
void TestPictures::qtReadsWhatIsShipped()
{
    const QImage player = loadBitmap(PlayerBitmap);
    QCOMPARE(player.size(), QSize(24, 22));
    QCOMPARE(QColor(player.pixel(10, 10)), QColor(Qt::yellow));
    QCOMPARE(loadBitmap(PlayerBitmap), player); // loaded afresh, the same every time
    QVERIFY(loadBitmap(ComputerBitmap) != player);

    // Qualified because the test slot of the same name would otherwise be found first.
    const QIcon icon = zembrik::programIcon();
    QCOMPARE(icon.availableSizes(), QList<QSize>({QSize(32, 32)})); // the clear images left out
    const QImage shown = icon.pixmap(32, 32).toImage();
    QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);
    QCOMPARE(QColor(shown.pixel(11, 3)), QColor(Qt::red));
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
