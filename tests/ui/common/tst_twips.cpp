// Twips to pixels: 15 twips a pixel at 96 dpi, and edges that stay shared at any scale.
#include "ui/common/twips.h"

#include <QtTest/QTest>

using namespace zembrik;

class TestTwips : public QObject
{
    Q_OBJECT

private slots:
    void rects_data();
    void rects();
};

void TestTwips::rects_data()
{
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<qreal>("dpi");
    QTest::addColumn<QRect>("pixels");
    QTest::newRow("client area, 96") << QRect(0, 0, 4215, 3750) << 96.0 << QRect(0, 0, 281, 250);
    QTest::newRow("cell c3, 96") << QRect(2880, 2520, 1095, 975) << 96.0 << QRect(192, 168, 73, 65);
    QTest::newRow("cell c3, 192") << QRect(2880, 2520, 1095, 975) << 192.0
                                  << QRect(384, 336, 146, 130);
    // At 144 dpi a pixel is 10 twips. The top, 1935 / 10 = 193.5, rounds up to 194 and the bottom,
    // 5490 / 10, is 549, so the height is 355; rounding 3555 / 10 by itself would give 356.
    QTest::newRow("about dialog, 144") << QRect(2340, 1935, 5730, 3555) << 144.0
                                       << QRect(234, 194, 573, 355); // right edge 807 = 8070 / 10
    // At 120 dpi a pixel is 12 twips: 7 / 12 and 14 / 12 both round to 1, so the rectangle comes
    // out empty.
    QTest::newRow("odd twips, 120") << QRect(7, 7, 7, 7) << 120.0 << QRect(1, 1, 0, 0);
}

void TestTwips::rects()
{
    QFETCH(QRect, twips);
    QFETCH(qreal, dpi);
    QFETCH(QRect, pixels);
    QCOMPARE(twipsToPixels(twips, dpi), pixels);
}

QTEST_APPLESS_MAIN(TestTwips)
#include "tst_twips.moc"
