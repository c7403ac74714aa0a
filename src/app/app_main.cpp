#include <QApplication>
#include <QStringList>

#include "TMainForm.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The program's title (taskbar), which differs from the window caption.
    QApplication::setApplicationDisplayName(QStringLiteral("Talyn CORE FLASHER"));

    TMainForm form;
    form.show();

    // A package named as the first argument is opened once the window shows;
    // further arguments are ignored.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1) {
        form.raise();
        form.activateWindow();
        form.OpenPackage(arguments.at(1));
    }
    return app.exec();
}
