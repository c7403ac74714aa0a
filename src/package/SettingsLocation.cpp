#include "package/SettingsLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "package/TSettings.h"
#include "platform/SettingsPlace.h"

namespace {

const char* const UserSettingsFile = "talyn/talyn-flasher.INI";

// The folders into which the programs are installed (the package's and the
// build's install prefix), colon-separated: TALYN_INSTALLED_BINDIRS, which
// the build always defines (cmake/Install.cmake; empty on Windows).

bool IsInstalledProgramsFolder(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    const QStringList installed
        = QString::fromUtf8(TALYN_INSTALLED_BINDIRS).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& dir : installed)
        if (QFileInfo(dir).canonicalFilePath() == canonical)
            return true;
    return false;
}

} // namespace

QString UserSettingsPath()
{
    const QString config = UserSettingsFolder();
    return config.isEmpty() ? QString() : QDir(config).filePath(QString::fromLatin1(UserSettingsFile));
}

QString ChooseSettingsPath(const QString& programPath)
{
    const QString beside = SettingsPathFor(programPath);
    const QString folder = QFileInfo(programPath).absolutePath();
    if (!IsInstalledProgramsFolder(folder) && ProgramFolderTakesSettings(folder))
        return beside;
    const QString user = UserSettingsPath();
    // Without a home folder there is nowhere better than beside the program.
    return user.isEmpty() ? beside : user;
}

QString WindowSettingsPathBeside(const QString& programPath)
{
    return ChooseSettingsPath(QFileInfo(programPath).absolutePath() + QStringLiteral("/talyn-flasher"));
}
