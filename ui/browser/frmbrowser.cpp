#include "frmbrowser.h"

#include "browserlayout.h"
#include "commentspage.h"
#include "commentsscheme.h"

#include "ui/common/fittingfont.h"
#include "ui/common/resources.h"
#include "ui/common/twips.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>
#include <QtWebEngineCore/QWebEngineDownloadRequest>
#include <QtWebEngineCore/QWebEngineHistory>
#include <QtWebEngineCore/QWebEngineLoadingInfo>
#include <QtWebEngineCore/QWebEngineProfile>
#include <QtWebEngineCore/QWebEngineScript>
#include <QtWebEngineCore/QWebEngineSettings>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolBar>

namespace zembrik {

namespace {

const QString workingCaption = QStringLiteral("Working...");

// One of the program's own toolbar pictures, drawn from its SVG at the sizes toolbars use.
// Rendered here rather than by an icon engine plug-in, which a system may lack.
QIcon ownIcon(const QString &key)
{
    QSvgRenderer svg(QStringLiteral(":/zembrik/toolbar/%1.svg").arg(key.toLower()));
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        svg.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

frmBrowser::frmBrowser(const QString &commentsPage, const QString &searchPage, QWidget *parent)
    : QWidget(parent)
    , m_commentsPage(commentsPage)
    , m_searchPage(searchPage)
{
    setObjectName(QStringLiteral("frmBrowser"));
    setWindowTitle(QStringLiteral("Email me your comments"));
    setWindowIcon(programIcon());
    createControls();
}

frmBrowser::~frmBrowser()
{
    // The page must go before the profile it was made with.
    delete m_brwWebBrowser;
}

QSize frmBrowser::sizeHint() const
{
    return twipsToPixels(QRect(QPoint(), browserlayout::browserClient), layoutDpi(this)).size();
}

void frmBrowser::createControls()
{
    const qreal dpi = layoutDpi(this);
    resize(sizeHint());

    m_tbToolBar = new QToolBar(this);
    m_tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    m_tbToolBar->setGeometry(twipsToPixels(browserlayout::tbToolBar, dpi));
    m_tbToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly); // the words show as tooltips
    struct Button
    {
        const char *key;
        const char *themeIcon;
    };
    const Button buttons[] = {
            {"Back", "go-previous"},     {"Forward", "go-next"}, {"Stop", "process-stop"},
            {"Refresh", "view-refresh"}, {"Home", "go-home"},    {"Search", "edit-find"},
    };
    for (const Button &b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        QAction *action = m_tbToolBar->addAction(
                QIcon::fromTheme(QString::fromLatin1(b.themeIcon), ownIcon(key)), key);
        action->setObjectName(key);
        action->setToolTip(key);
        connect(action, &QAction::triggered, this, [this, key] { toolbarClicked(key); });
    }

    m_picAddress = new QWidget(this);
    m_picAddress->setObjectName(QStringLiteral("picAddress"));
    m_picAddress->setGeometry(twipsToPixels(browserlayout::picAddress, dpi));
    m_lblAddress = new QLabel(QStringLiteral("&Address:"), m_picAddress);
    m_lblAddress->setObjectName(QStringLiteral("lblAddress"));
    m_lblAddress->setGeometry(twipsToPixels(browserlayout::lblAddress, dpi));
    fitLabelText(m_lblAddress);
    m_cboAddress = new QComboBox(m_picAddress);
    m_cboAddress->setObjectName(QStringLiteral("cboAddress"));
    m_cboAddress->setEditable(true);
    m_cboAddress->setInsertPolicy(QComboBox::NoInsert); // the list is kept by navigateComplete
    m_cboAddress->setCompleter(nullptr); // the address is used as typed, never completed
    m_cboAddress->setGeometry(twipsToPixels(browserlayout::cboAddress, dpi));
    m_cboAddress->setEditText(m_commentsPage);
    m_lblAddress->setBuddy(m_cboAddress);
    connect(m_cboAddress, &QComboBox::activated, this, [this] {
        if (!m_passingKeyOn) // Enter was handled as Enter; the box's own echo of it is not a pick
            addressClicked();
    });
    // Keys reach the box itself, the focus proxy of its line edit, which the box then feeds.
    m_cboAddress->installEventFilter(this);

    // Nothing of a session is kept: an off-the-record profile, downloads refused.
    m_profile = new QWebEngineProfile(this);
    m_profile->installUrlSchemeHandler(CommentsScheme::name, new CommentsScheme(m_profile));
    connect(m_profile, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest *download) { download->cancel(); });
    m_brwWebBrowser = new QWebEngineView(this);
    m_brwWebBrowser->setObjectName(QStringLiteral("brwWebBrowser"));
    m_page = new CommentsPage(m_profile, m_brwWebBrowser);
    QWebEngineSettings *settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    m_brwWebBrowser->setPage(m_page);
    // A new window starts with no history. Clearing it also sets the page up now: the engine
    // makes the view's drawing surface when the page is first used, and a window that gains
    // such a surface once it shows is remade by the toolkit, which loses its maximised state.
    m_page->history()->clear();
    m_brwWebBrowser->setGeometry(twipsToPixels(browserlayout::brwWebBrowser, dpi));
    connect(m_page, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo &info) {
                m_loading = info.status() == QWebEngineLoadingInfo::LoadStartedStatus;
                switch (info.status()) {
                case QWebEngineLoadingInfo::LoadStartedStatus:
                    break;
                case QWebEngineLoadingInfo::LoadStoppedStatus:
                    downloadComplete();
                    break;
                case QWebEngineLoadingInfo::LoadSucceededStatus:
                case QWebEngineLoadingInfo::LoadFailedStatus: // it arrived at the error page
                    downloadComplete();
                    navigateComplete();
                    break;
                }
            });
    // A move within the document loads nothing, and ends when its address changes. A load's
    // own address change comes before the load ends, which is where the list is updated.
    connect(m_page, &QWebEnginePage::urlChanged, this, [this] {
        if (!m_loading && !m_page->isLoading())
            navigateComplete();
    });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        m_navigationPending = false;
        m_loading = false;
    });

    m_timTimer = new QTimer(this);
    m_timTimer->setObjectName(QStringLiteral("timTimer"));
    m_timTimer->setInterval(browserlayout::timerIntervalMs);
    connect(m_timTimer, &QTimer::timeout, this, &frmBrowser::pollBusy);
}

void frmBrowser::load()
{
    if (!isVisible())
        show();
    m_tbToolBar->update();
    resizeControls();
    StartingAddress = m_commentsPage;
    const qreal dpi = layoutDpi(this);
    const int top = browserlayout::lblAddress.top() + browserlayout::lblAddress.height() + 15;
    m_cboAddress->move(twipsToPixels(QPoint(browserlayout::cboAddressLoadLeft, top), dpi));
    if (!StartingAddress.isEmpty()) {
        m_cboAddress->setEditText(StartingAddress);
        m_cboAddress->addItem(m_cboAddress->currentText());
        m_timTimer->start();
        Navigate(StartingAddress);
    }
}

void frmBrowser::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The toolbar and the address bar are docked along the top over the full width.
    m_tbToolBar->resize(width(), m_tbToolBar->height());
    m_picAddress->resize(width(), m_picAddress->height());
    resizeControls();
}

void frmBrowser::resizeControls()
{
    // In twips, as designed; a size that comes out negative is refused and skipped alone.
    const qreal dpi = layoutDpi(this);
    const int innerWidth = pixelsToTwips(width(), dpi);
    const int innerHeight = pixelsToTwips(height(), dpi);
    const int addressBottom = browserlayout::picAddress.top() + browserlayout::picAddress.height();

    // The address box and the browser take the same width, so they are skipped together.
    const int width = innerWidth - browserlayout::resizeMargin;
    if (width >= 0) {
        m_cboAddress->resize(twipsToPixels(width, dpi), m_cboAddress->height());
        m_brwWebBrowser->resize(twipsToPixels(width, dpi), m_brwWebBrowser->height());
    }
    const int browserHeight = innerHeight - addressBottom - browserlayout::resizeMargin;
    if (browserHeight >= 0)
        m_brwWebBrowser->resize(m_brwWebBrowser->width(), twipsToPixels(browserHeight, dpi));
}

void frmBrowser::pollBusy()
{
    if (Busy()) {
        setWindowTitle(workingCaption);
    } else {
        m_timTimer->stop();
        setWindowTitle(LocationName());
    }
}

void frmBrowser::toolbarClicked(const QString &key)
{
    m_timTimer->start();
    if (key == QLatin1String("Back")) {
        GoBack();
    } else if (key == QLatin1String("Forward")) {
        GoForward();
    } else if (key == QLatin1String("Refresh")) {
        Refresh();
    } else if (key == QLatin1String("Home")) {
        GoHome();
    } else if (key == QLatin1String("Search")) {
        GoSearch();
    } else if (key == QLatin1String("Stop")) {
        m_timTimer->stop();
        Stop();
        setWindowTitle(LocationName());
    }
}

void frmBrowser::addressClicked()
{
    if (UpdatingAddressList)
        return;
    m_timTimer->start();
    Navigate(m_cboAddress->currentText());
}

void frmBrowser::addressKeyPressed(int code)
{
    if (code == 13)
        addressClicked();
}

bool frmBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cboAddress && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            addressKeyPressed(13);
            // Passed on unchanged. The box answers Enter with an activation of its own, which
            // is not the user picking an entry, so it must not navigate a second time.
            m_passingKeyOn = true;
            watched->event(event);
            m_passingKeyOn = false;
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmBrowser::downloadComplete()
{
    setWindowTitle(LocationName());
}

void frmBrowser::navigateComplete()
{
    setWindowTitle(LocationName());
    const QString url = LocationURL();
    // The first equal entry, compared exactly: case matters.
    const int found = m_cboAddress->findText(url, Qt::MatchExactly | Qt::MatchCaseSensitive);
    UpdatingAddressList = true;
    if (found >= 0)
        m_cboAddress->removeItem(found);
    m_cboAddress->insertItem(0, url);
    m_cboAddress->setCurrentIndex(0);
    addressClicked(); // selecting an entry raises the box's click, which must not navigate
    UpdatingAddressList = false;
}

void frmBrowser::Navigate(const QString &address)
{
    // The text as typed; only the web engine's own fix-up of a bare host name applies.
    const QUrl url = QUrl::fromUserInput(address);
    if (!url.isValid() || url.isEmpty() || CommentsPage::handOff(url))
        return;
    m_page->load(url);
    navigationAsked();
}

void frmBrowser::navigationAsked()
{
    // The engine takes a request up a moment later, so the window counts as busy from here. A
    // round trip through the page comes back once the engine has started loading, has moved
    // within the document, or has found nothing to do (a javascript: address); from then on
    // the engine's own loading state tells.
    const quint64 asked = ++m_navigationsAsked;
    m_navigationPending = true;
    QPointer<frmBrowser> self(this);
    m_page->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                          [self, asked](const QVariant &) {
                              if (self && self->m_navigationsAsked == asked)
                                  self->m_navigationPending = false;
                          });
}

void frmBrowser::GoBack()
{
    if (!m_page->history()->canGoBack())
        return;
    m_page->triggerAction(QWebEnginePage::Back);
    navigationAsked();
}

void frmBrowser::GoForward()
{
    if (!m_page->history()->canGoForward())
        return;
    m_page->triggerAction(QWebEnginePage::Forward);
    navigationAsked();
}

void frmBrowser::GoHome()
{
    Navigate(m_commentsPage);
}

void frmBrowser::GoSearch()
{
    Navigate(m_searchPage);
}

void frmBrowser::Stop()
{
    ++m_navigationsAsked; // an answer still on its way is for a request now given up
    m_navigationPending = false;
    m_page->triggerAction(QWebEnginePage::Stop);
}

void frmBrowser::Refresh()
{
    if (m_page->url().isEmpty())
        return;
    m_page->triggerAction(QWebEnginePage::Reload);
    navigationAsked();
}

QString frmBrowser::LocationName() const
{
    return m_page->title();
}

QString frmBrowser::LocationURL() const
{
    return m_page->url().toString();
}

bool frmBrowser::Busy() const
{
    // The engine's own state turns as a load starts, and with Qt 6.8 may turn back before the
    // load's end has been told: busy until then, so that the caption and the list follow the
    // page that has loaded.
    return m_navigationPending || m_loading || m_page->isLoading();
}

} // namespace zembrik
