#pragma once

#include <QtWidgets/QWidget>

class QComboBox;
class QLabel;
class QTimer;
class QToolBar;
class QWebEngineProfile;
class QWebEngineView;

namespace zembrik {

class CommentsPage;

/// The comments browser: a toolbar, an address box that keeps the visited addresses, and the web
/// view. Its caption follows the page, or reads "Working..." while the page loads. Every step
/// carries on past a failing action without telling the user.
class frmBrowser : public QWidget
{
    Q_OBJECT
public:
    /// commentsPage is the CommentsPageAddress setting: the start and Home page; searchPage is
    /// where Search goes.
    frmBrowser(const QString &commentsPage, const QString &searchPage, QWidget *parent = nullptr);
    ~frmBrowser() override;

    /// The designed restored size, which the container's frame is fitted to.
    QSize sizeHint() const override;

    /// The load step, run once the window is shown.
    void load();

    /// The address the load step navigated to.
    QString StartingAddress;

    /// The toolbar's click, with the clicked button's key.
    void toolbarClicked(const QString &key);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void resizeControls();
    void pollBusy();
    void addressClicked();
    void addressKeyPressed(int code);
    void downloadComplete();
    void navigateComplete();

    // The browser operations the window relies on.
    void Navigate(const QString &address);
    void navigationAsked();
    void GoBack();
    void GoForward();
    void GoHome();
    void GoSearch();
    void Stop();
    void Refresh();
    QString LocationName() const;
    QString LocationURL() const;
    bool Busy() const;

    const QString m_commentsPage;
    const QString m_searchPage;
    bool UpdatingAddressList = false;
    bool m_navigationPending = false; // asked for, and not yet taken up by the engine
    bool m_loading = false; // the engine has told of a load's start, and not yet of its end
    quint64 m_navigationsAsked = 0;
    bool m_passingKeyOn = false;

    QWebEngineProfile *m_profile = nullptr;
    CommentsPage *m_page = nullptr;
    QToolBar *m_tbToolBar = nullptr;
    QWidget *m_picAddress = nullptr;
    QLabel *m_lblAddress = nullptr;
    QComboBox *m_cboAddress = nullptr;
    QWebEngineView *m_brwWebBrowser = nullptr;
    QTimer *m_timTimer = nullptr;
};

} // namespace zembrik
