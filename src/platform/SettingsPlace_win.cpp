#include "platform/SettingsPlace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// The uninstaller the installer leaves in the folder above the programs'
// folder (Program Files\Talyn Flasher\Uninstall.exe, ...\bin\talyn-flasher.exe).
const char* const Uninstaller = "../Uninstall.exe";

} // namespace

QString UserSettingsFolder()
{
    // The roaming application data, which Qt names with the organisation and
    // the application behind it: the folder itself is wanted.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    for (const QString& part : { QCoreApplication::applicationName(), QCoreApplication::organizationName() })
        if (!part.isEmpty() && folder.endsWith(QLatin1Char('/') + part))
            folder.chop(part.size() + 1);
    return folder;
}

bool ProgramFolderTakesSettings(const QString& folder)
{
    if (QFileInfo::exists(QDir(folder).filePath(QLatin1String(Uninstaller))))
        return false;
    // Windows' file attributes do not tell whether a folder takes new files
    // (Program Files does not, for a user): make one and see.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("talyn-probe-XXXXXX")));
    return probe.open();
}
