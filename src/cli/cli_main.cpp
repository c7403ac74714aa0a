/*
 * Sets up the Qt application, then leaves the whole command line to RunTalyn.
 */
#include <QCoreApplication>

#include "cli/TalynCommands.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("talyn"));
    return RunTalyn(QCoreApplication::arguments().mid(1));
}
