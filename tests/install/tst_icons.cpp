// The desktop icons against the 32 x 32 design, pixel for pixel at every size.
#include "tests/support/pixelmap.h"

#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtTest/QTest>

namespace {

QStringList design()
{
    return readPixelMap(QStringLiteral("icon1.txt"));
}

// The colours are written out here instead of being looked up in the palette, so a wrong palette
// entry makes the comparison fail. Any letter not listed is expected to be transparent.
QRgb expected(QChar letter)
{
    switch (letter.toLatin1()) {
    case 'K':
        return qRgb(0, 0, 0);
    case 'M':
        return qRgb(0x80, 0, 0);
    case 'R':
        return qRgb(0xFF, 0, 0);
    case 'W':
        return qRgb(0xFF, 0xFF, 0xFF);
    default:
        return qRgba(0, 0, 0, 0); // '-', transparent
    }
}

} // namespace

class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void hicolor_data()
    {
        QTest::addColumn<int>("size");
        // Every size becomes a data row of its own, named for example "16x16", so a failure names
        // the icon concerned.
        for (int size : {16, 22, 32, 48, 64, 128, 256})
            QTest::addRow("%dx%d", size, size) << size;
    }

    void hicolor()
    {
        QFETCH(int, size);
        const QString path
                = QStringLiteral(ZEMBRIK_ICONS_DIR "/%1x%1/apps/org.zembrik.Zembrik.png").arg(size);
        // A missing or unreadable file gives a null image of size 0 x 0, which the size check
        // catches before any pixel is read.
        const QImage icon = QImage(path).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(icon.size(), QSize(size, size));
        const QStringList rows = design();
        for (int y = 0; y < size; ++y) {
            // For size 48, x = 1 gives 1.5 * 32 / 48 = 1, the same column that the integer formula
            // of the generator picks.
            for (int x = 0; x < size; ++x) {
                // Nearest neighbour: the design pixel under this pixel's centre.
                const QChar letter
                        = rows[int((y + 0.5) * 32 / size)].at(int((x + 0.5) * 32 / size));
                const QRgb want = expected(letter), got = icon.pixel(x, y);
                // Where the design is transparent only the alpha value counts, because the colour
                // stored under it is never visible.
                const bool same = qAlpha(want) == 0 ? qAlpha(got) == 0 : got == want;
                QVERIFY2(same, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
        }
    }

    void scalable()
    {
        QFile svg(QStringLiteral(ZEMBRIK_ICONS_DIR "/scalable/apps/org.zembrik.Zembrik.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(svg.readAll());
        QVERIFY(text.contains(QStringLiteral("viewBox=\"0 0 32 32\"")));
        // The drawing holds one rectangle for each pixel that is not '-', so both counts must
        // agree.
        int opaque = 0;
        for (const QString &row : design())
            opaque += 32 - int(row.count(u'-'));
        QCOMPARE(int(text.count(QStringLiteral("<rect "))), opaque);
        // The count alone says nothing about position or colour, so one red pixel is checked in
        // full.
        QVERIFY(text.contains(QStringLiteral("<rect x=\"11\" y=\"3\" width=\"1\" height=\"1\" "
                                             "fill=\"#ff0000\"/>")));
    }
};

QTEST_APPLESS_MAIN(TestIcons)
#include "tst_icons.moc"
