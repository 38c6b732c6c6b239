// Shows the game window as the installed program does, and says which font the system's Qt and
// fontconfig draw each of its captions in. Exits with 1 where one is drawn in a monospaced font:
// the captions are designed for a proportional one, and a monospaced font clips them.
#include "ui/game/main.h"

#include <QtGui/QFontInfo>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    zembrik::Main window;
    window.show();
    QApplication::processEvents();

    int fixed = 0;
    auto report = [&](const QString &what, const QFont &font) {
        const QFontInfo info(font);
        std::printf("%s: asked for %s, drawn in %s%s\n", qPrintable(what),
                    qPrintable(font.family()), qPrintable(info.family()),
                    info.fixedPitch() ? " (monospaced)" : "");
        fixed += info.fixedPitch() ? 1 : 0;
    };
    report(QStringLiteral("the window"), window.font());
    report(QStringLiteral("the menu bar"), window.menuBar()->font());
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        QString text;
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            text = label->text();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            text = button->text();
        if (!text.isEmpty())
            report(QStringLiteral("\"%1\"").arg(text.simplified().left(30)), widget->font());
    }
    return fixed == 0 ? 0 : 1;
}
