// The floor for the start-up benchmark: the least a window like the game's can cost with these
// Qt widgets. Same menus and items, one push button with the same caption, an empty client area,
// and nothing that the game sets up only for its comments browser.

#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    auto *window = new QMainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Zembrik"));
    QMenu *file = window->menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&New"))->setShortcut(Qt::Key_F2);
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"));
    window->menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About..."));

    auto *client = new QWidget;
    client->setFixedSize(281, 250);
    window->setCentralWidget(client);
    auto *button = new QPushButton(QStringLiteral("Instructions... Double Click the space you want."
                                                  "                       "
                                                  "Click this button to begin."),
                                   client);
    button->setGeometry(88, 72, 89, 89);

    window->show();
    return QApplication::exec();
}
