#include "desktopplatform.h"

#ifdef _WIN32
#include "windowsplatform.h"
#endif

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <cstring>

namespace zembrik::sysinfo {

namespace {
constexpr RegKey toolKeyHandle = 1;

// A message that gives the keyboard back to its owner as it closes, while it still has it. Once
// the focused window has gone, an X window manager gives the keyboard where it chooses (xfwm4
// and openbox: to the game window) and stamps that with the time it has then; the owner's
// request, stamped with the earlier time of the person's key, then comes too late, and the X
// server drops it. Wayland compositors give it back to the owner themselves.
class OwnedMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

    void setVisible(bool visible) override
    {
        if (!visible && isVisible() && parentWidget()
            && QGuiApplication::platformName() == QLatin1String("xcb"))
            parentWidget()->activateWindow();
        QMessageBox::setVisible(visible);
    }
};
} // namespace

RegStatus DesktopToolStore::open(RegKey root, const std::string &keyName, std::uint32_t,
                                 RegKey &key)
{
    if (root != HkeyLocalMachine || keyName != ToolKey)
        return ErrorFileNotFound;
    m_toolPath.clear();
    for (const char *name : desktopTools) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) {
            m_toolPath = QFile::encodeName(found).toStdString();
            break;
        }
    }
    if (m_toolPath.empty())
        return ErrorFileNotFound;
    key = toolKeyHandle;
    return ErrorSuccess;
}

RegStatus DesktopToolStore::query(RegKey key, const std::string &valueName, std::uint32_t &type,
                                  unsigned char *data, std::uint32_t &size)
{
    if (key != toolKeyHandle || valueName != ToolValue)
        return ErrorFileNotFound;
    const std::size_t bytes = m_toolPath.size() + 1; // with its terminating zero
    if (bytes > size) {
        size = static_cast<std::uint32_t>(bytes);
        return ErrorMoreData;
    }
    std::memcpy(data, m_toolPath.c_str(), bytes);
    size = static_cast<std::uint32_t>(bytes);
    type = RegSz;
    return ErrorSuccess;
}

RegStatus DesktopToolStore::close(RegKey)
{
    return ErrorSuccess;
}

bool DesktopPlatform::startProgram(const std::string &path)
{
    // The path is the program itself: no shell and no arguments, so nothing in it is parsed.
    return !path.empty() && QProcess::startDetached(QFile::decodeName(path.c_str()), {});
}

std::string DesktopPlatform::findFile(const std::string &path)
{
    const QFileInfo file(QFile::decodeName(path.c_str()));
    if (!file.exists() || !file.isFile() || file.isHidden())
        return {};
    return QFile::encodeName(file.fileName()).toStdString();
}

void DesktopPlatform::messageBox(const std::string &text, const std::string &title)
{
    // Owned by the window the person asked from (the About dialog): shown over it, and the
    // keyboard goes back to it when the message closes.
    const QPointer<QWidget> owner = QApplication::activeWindow();
    OwnedMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title),
                        QString::fromStdString(text), QMessageBox::Ok, owner);
    box.exec();
}

std::unique_ptr<Platform> makeSystemPlatform()
{
#ifdef _WIN32
    return std::make_unique<WindowsPlatform>();
#else
    return std::make_unique<DesktopPlatform>();
#endif
}

} // namespace zembrik::sysinfo
