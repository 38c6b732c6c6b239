#include "frmabout.h"

#include "aboutlayout.h"
#include "commentsbrowser.h"
#include "linklabel.h"
#include "sysinfo/desktopplatform.h"
#include "taskbar.h"

#include "ui/common/appinfo.h"
#include "ui/common/fittingfont.h"
#include "ui/common/linecontrol.h"
#include "ui/common/resources.h"
#include "ui/common/twips.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace zembrik {

namespace {

QPointer<frmAbout> s_instance;

// Activates a window once it is on the screen.
class ActivateOnceExposed : public QObject
{
public:
    explicit ActivateOnceExposed(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        window->windowHandle()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            m_window->activateWindow();
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

frmAbout *frmAbout::instance()
{
    return s_instance;
}

frmAbout *frmAbout::showAbout()
{
    if (!s_instance) {
        s_instance = new frmAbout;
        keepOutOfTaskBar(s_instance);
        // Activated as it is shown, the dialog can ask before the toolkit asks for the game
        // window as the menu that chose Help > About... closes; GNOME weighs the two by their
        // time and leaves the keyboard with the game window. So it asks once it is on the screen.
        s_instance->setAttribute(Qt::WA_ShowWithoutActivating);
        s_instance->show();
        s_instance->setAttribute(Qt::WA_ShowWithoutActivating, false);
        new ActivateOnceExposed(s_instance);
        return s_instance;
    }
    // Out of the task bar, a minimised dialog has no other way back.
    s_instance->setWindowState(s_instance->windowState() & ~Qt::WindowMinimized);
    s_instance->raise();
    s_instance->activateWindow();
    return s_instance;
}

frmAbout::frmAbout()
{
    setObjectName(QStringLiteral("frmAbout"));
    setAttribute(Qt::WA_DeleteOnClose); // closing unloads it
    // An ordinary window with a dialog's caption: icon and close box, no minimise or maximise
    // box. Not a dialog or tool window to the desktop: those are kept above the program's other
    // windows, and the game window must be able to come in front of this one.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_QuitOnClose);
    setWindowTitle(QStringLiteral("About Zembrik"));
    setWindowIcon(programIcon());
    createControls();
    layoutControls();
    load();
}

frmAbout::~frmAbout() = default;

namespace {
void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}
} // namespace

void frmAbout::createControls()
{
    auto label = [this](const char *name, const QString &text, bool wrap = false) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setWordWrap(wrap);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    m_picIcon = label("picIcon", {});
    m_picIcon->setPixmap(programIcon().pixmap(32, 32));
    m_picIcon->setAccessibleName(tr("Program icon"));

    m_lblTitle = label("lblTitle", QStringLiteral("Application Title"));
    m_lblVersion = label("lblVersion", QStringLiteral("Version"));
    m_lblDescription = label("lblDescription",
                             QStringLiteral("A fun game in the form of classic tic tac toe that "
                                            "never seems to end."),
                             true);
    m_label2 = label("Label2",
                     QStringLiteral("*If you can beat this game or have any comments, email me "
                                    "via the link on my webpage."),
                     true);

    auto *link = new LinkLabel(QString::fromUtf8(CommentsPageAddress), this);
    link->setObjectName(QStringLiteral("Label1"));
    connect(link, &LinkLabel::activated, this,
            [this] { commentsbrowser::show(0, windowHandle()); });
    m_label1 = link;
    m_label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont linkFont(QStringLiteral("MS Sans Serif"));
    linkFont.setStyleHint(QFont::SansSerif);
    linkFont.setPointSizeF(8.25);
    linkFont.setUnderline(true);
    m_label1->setFont(linkFont);
    setTextColour(m_label1, QColor(0, 0, 255));
    m_label1->setCursor(Qt::PointingHandCursor);
    m_label1->installEventFilter(this);

    auto line = [this](const char *name, QPoint from, QPoint to, int width, QColor colour) {
        auto *l = new LineControl(from, to, width, colour, this);
        l->setObjectName(QLatin1String(name));
    };
    line("Line1_1", aboutlayout::greyLineFrom, aboutlayout::greyLineTo, 1, QColor(128, 128, 128));
    line("Line1_0", aboutlayout::whiteLineFrom, aboutlayout::whiteLineTo, 2, Qt::white);

    m_lblDisclaimer = label("lblDisclaimer",
                            QStringLiteral("Warning: ... This game is strangely addictive.  "
                                           "Persons compelled to beat the game may experience "
                                           "unknown frustration.  Please discontinue play if "
                                           "such side effects are experienced."),
                            true);
    for (QLabel *black : {m_lblTitle, m_lblDescription, m_lblDisclaimer})
        setTextColour(black, Qt::black);

    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true); // Enter; Escape rejects the dialog, which closes it too
    connect(m_cmdOK, &QPushButton::clicked, this, &QWidget::close);

    m_cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    m_cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    connect(m_cmdSysInfo, &QPushButton::clicked, this, &frmAbout::startSysInfo);

    m_cmdOK->setFocus();
}

void frmAbout::layoutControls()
{
    const qreal dpi = layoutDpi(this);
    auto place
            = [dpi](QWidget *w, const QRect &twips) { w->setGeometry(twipsToPixels(twips, dpi)); };
    place(m_lblTitle, aboutlayout::lblTitle);
    place(m_lblVersion, aboutlayout::lblVersion);
    place(m_lblDescription, aboutlayout::lblDescription);
    place(m_label2, aboutlayout::label2);
    place(m_label1, aboutlayout::label1);
    place(m_lblDisclaimer, aboutlayout::lblDisclaimer);
    place(m_cmdOK, aboutlayout::cmdOK);
    place(m_cmdSysInfo, aboutlayout::cmdSysInfo);
    // The picture box sizes itself to its picture.
    m_picIcon->setGeometry(QRect(twipsToPixels(aboutlayout::picIcon, dpi).topLeft(),
                                 m_picIcon->pixmap().deviceIndependentSize().toSize()));
    for (auto *line : findChildren<LineControl *>())
        line->relayout(dpi);

    const QRect client = twipsToPixels(aboutlayout::client, dpi);
    setFixedSize(client.size());
    // The client area itself goes there, not the frame: setGeometry, not move.
    setGeometry(client.translated(screen()->geometry().topLeft()));
}

void frmAbout::load()
{
    setWindowTitle(QStringLiteral("About ") + QString::fromLatin1(AppTitle));
    m_lblVersion->setText(QStringLiteral("Version %1.%2.%3")
                                  .arg(VersionMajor)
                                  .arg(VersionMinor)
                                  .arg(VersionRevision));
    m_lblTitle->setText(QString::fromLatin1(AppTitle));
    for (QLabel *label : findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            fitLabelText(label);
    }
    for (QPushButton *button : {m_cmdOK, m_cmdSysInfo})
        fitButtonText(button);
}

void frmAbout::startSysInfo()
{
    const auto platform = sysinfo::makeSystemPlatform();
    sysinfo::StartSysInfo(*platform, AppTitle);
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_label1 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && m_label1->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        commentsbrowser::show(static_cast<QMouseEvent *>(event)->timestamp(), windowHandle());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zembrik
