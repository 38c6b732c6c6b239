#pragma once

#include <QtWidgets/QDialog>

class QLabel;
class QPushButton;

namespace zembrik {

/// The About dialog: title, version, texts, the comments link and the system-information button.
/// There is at most one; it is loaded when opened and unloaded when closed.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    /// Opens the dialog modeless and without owner, or brings the open one forward.
    static frmAbout *showAbout();
    /// The open dialog, or null.
    static frmAbout *instance();

    ~frmAbout() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmAbout();
    void createControls();
    void layoutControls();
    void load();
    void startSysInfo();

    QLabel *m_picIcon = nullptr;
    QLabel *m_lblTitle = nullptr;
    QLabel *m_lblVersion = nullptr;
    QLabel *m_lblDescription = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_lblDisclaimer = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdSysInfo = nullptr;
};

} // namespace zembrik
