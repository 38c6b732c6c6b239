// Every caption of the three windows fits its box, in whatever font the desktop gives: a caption
// cut off at a control's edge reads as another word ("ystem Info.."). The windows are real and
// shown; each control's text is measured in the font it is drawn with, against the box it is
// drawn in. ctest runs this with the desktop's fonts and with a wide one as the only font.
#include "ui/about/frmabout.h"
#include "ui/browser/commentsscheme.h"
#include "ui/browser/frmbrowser.h"
#include "ui/browser/mdiform1.h"
#include "ui/game/main.h"

#include <QtGui/QFontInfo>
#include <QtGui/QFontMetricsF>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>

#include <memory>
#include <optional>

using namespace zembrik;

namespace {

class SilentBeeper : public Beeper
{
public:
    void beep() override { }
};

struct Caption
{
    QRect box; // where the control lays its text out
    int flags = 0;
};

// The box a push button's style lays its caption in, as the style itself computes it: worked out
// here, not taken from the program's buttonCaptionBox(), so that a wrong box there is caught.
QRect pushButtonCaptionBox(const QPushButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.features = QStyleOptionButton::None;
    if (button->isFlat())
        option.features |= QStyleOptionButton::Flat;
    if (button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    option.text = button->text();
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
}

// The caption of a control that shows one, or none. A combo box's text is an address the
// person types, which scrolls in its field as typed text does, and a tool button here shows
// its picture alone: neither is a caption.
std::optional<Caption> captionOf(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        if (label->text().isEmpty())
            return std::nullopt;
        const int margin = label->margin();
        return Caption {label->contentsRect().adjusted(margin, margin, -margin, -margin),
                        int(label->alignment()) | Qt::TextShowMnemonic
                                | (label->wordWrap() ? Qt::TextWordWrap : 0)};
    }
    if (const auto *button = qobject_cast<const QPushButton *>(widget)) {
        if (button->text().isEmpty())
            return std::nullopt;
        // The instructions button wraps its caption over several lines.
        const bool wraps = widget->inherits("zembrik::WrappingButton");
        return Caption {pushButtonCaptionBox(button),
                        Qt::AlignCenter | Qt::TextShowMnemonic | (wraps ? Qt::TextWordWrap : 0)};
    }
    return std::nullopt;
}

QString textOf(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    return static_cast<const QAbstractButton *>(widget)->text();
}

} // namespace

class TestCaptions : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        CommentsScheme::registerScheme(); // as the browser program does at its start
    }

private slots:
    void initTestCase();
    void cleanup();
    void captionsFit_data();
    void captionsFit();

private:
    QWidget *open(const QString &window);

    std::unique_ptr<Main> m_main;
    std::unique_ptr<MDIForm1> m_container;
};

void TestCaptions::initTestCase()
{
    // The desktop's font setting, as a desktop's theme hands it to Qt (Plasma's, from kdeglobals).
    const QString desktopFont = qEnvironmentVariable("ZEMBRIK_DESKTOP_FONT");
    if (!desktopFont.isEmpty()) {
        QFont font = QApplication::font();
        font.setFamily(desktopFont);
        QApplication::setFont(font);
    }
    // The run is only worth its name in the font it was set up for.
    const QString expected = qEnvironmentVariable("ZEMBRIK_EXPECTED_FONT");
    if (!expected.isEmpty())
        QCOMPARE(QFontInfo(QApplication::font()).family(), expected);
    qInfo("drawing in %s %g pt", qPrintable(QFontInfo(QApplication::font()).family()),
          QApplication::font().pointSizeF());
}

void TestCaptions::cleanup()
{
    delete frmAbout::instance();
    m_main.reset();
    m_container.reset();
}

QWidget *TestCaptions::open(const QString &window)
{
    if (window == QLatin1String("Main")) {
        m_main = std::make_unique<Main>(std::make_unique<SilentBeeper>());
        m_main->show();
        return m_main.get();
    }
    if (window == QLatin1String("frmAbout"))
        return frmAbout::showAbout();
    // With no start address the browser navigates nowhere.
    m_container = std::make_unique<MDIForm1>();
    m_container->setAttribute(Qt::WA_DeleteOnClose, false);
    auto *browser = new frmBrowser(QString(), QString());
    m_container->addChild(browser);
    m_container->showMaximized();
    browser->load();
    return m_container.get();
}

void TestCaptions::captionsFit_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("captions"); // every control that shows a caption

    QTest::newRow("Main") << "Main" << QStringList {"Command1", "Label2"};
    QTest::newRow("frmAbout") << "frmAbout"
                              << QStringList {"Label1",     "Label2",         "cmdOK",
                                              "cmdSysInfo", "lblDescription", "lblDisclaimer",
                                              "lblTitle",   "lblVersion"};
    QTest::newRow("frmBrowser in MDIForm1") << "MDIForm1" << QStringList {"lblAddress"};
}

void TestCaptions::captionsFit()
{
    QFETCH(QString, window);
    QFETCH(QStringList, captions);

    QWidget *shown = open(window);
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));

    QStringList measured;
    QStringList clipped;
    // Hidden controls too: the draw banner shows its text later.
    for (const QWidget *widget : shown->findChildren<QWidget *>()) {
        const std::optional<Caption> caption = captionOf(widget);
        if (!caption)
            continue;
        measured.append(widget->objectName());
        const QString text = textOf(widget);
        const QRectF needed
                = QFontMetricsF(widget->font()).boundingRect(caption->box, caption->flags, text);
        if (needed.width() > caption->box.width() || needed.height() > caption->box.height())
            clipped.append(QStringLiteral("%1 \"%2\" needs %3 x %4 in its %5 x %6 (%7 %8 pt)")
                                   .arg(widget->objectName(), text.simplified())
                                   .arg(needed.width())
                                   .arg(needed.height())
                                   .arg(caption->box.width())
                                   .arg(caption->box.height())
                                   .arg(QFontInfo(widget->font()).family())
                                   .arg(widget->font().pointSizeF()));
    }
    measured.sort();
    captions.sort();
    QCOMPARE(measured, captions);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
