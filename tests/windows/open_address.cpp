// Opens a comments page as the About dialog's link does where there is no comments browser:
// through the desktop's own handler for the address.
//   zt_open_address ADDRESS PAGE_FOLDER
// Exits with 0 when the desktop took it, 1 when it did not, 2 on wrong use.
#include "ui/about/defaultbrowser.h"

#include <QtGui/QGuiApplication>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 3)
        return 2;
    return zembrik::DefaultBrowser(arguments[1], arguments[2]).open() ? 0 : 1;
}
