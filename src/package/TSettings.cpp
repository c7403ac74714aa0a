#include "package/TSettings.h"

#include "package/TIniFile.h"
#include "platform/PathNames.h"

#include <limits>

namespace {

const QByteArray WindowSection = "Window";
const QByteArray ParamsSection = "PARAMS";


// A number that fits an int, or def.
int ReadInt(const QString& path, const QByteArray& section, const QByteArray& key, int def)
{
    const qint64 value = TIniFile(path).ReadInteger(section, key, def);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return def;
    return int(value);
}

QString ReadText(const QString& path, const QByteArray& section, const QByteArray& key)
{
    return TIniFile(path).ReadString(section, key);
}

}  // namespace

QString SettingsPathFor(const QString& programPath)
{
    const qsizetype nameStart = FileNameStart(programPath);
    const qsizetype dot = programPath.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot >= nameStart ? programPath.left(dot) : programPath;
    return stem + QStringLiteral(".INI");
}

TSettings::TSettings(const QString& path) : FilePath(path) {}

int TSettings::Left(int def) const { return ReadInt(FilePath, WindowSection, "Left", def); }
int TSettings::Top(int def) const { return ReadInt(FilePath, WindowSection, "Top", def); }
int TSettings::Width(int def) const { return ReadInt(FilePath, WindowSection, "Width", def); }
int TSettings::Height(int def) const { return ReadInt(FilePath, WindowSection, "Height", def); }
qint32 TSettings::Baud(qint32 def) const { return ReadInt(FilePath, ParamsSection, "BOAD", def); }
QString TSettings::Port() const { return ReadText(FilePath, ParamsSection, "PORT"); }
QString TSettings::LastName() const { return ReadText(FilePath, ParamsSection, "LAST_NAME"); }
QString TSettings::Language() const { return ReadText(FilePath, ParamsSection, "LANGUAGE"); }

bool TSettings::WriteLanguage(const QString& code) const
{
    TIniFile ini(FilePath);
    ini.WriteString(ParamsSection, "LANGUAGE", code);
    return ini.Save();
}

bool TSettings::WriteState(int left, int top, int width, int height, const QString& port) const
{
    TIniFile ini(FilePath);
    ini.WriteInteger(WindowSection, "Left", left);
    ini.WriteInteger(WindowSection, "Top", top);
    ini.WriteInteger(WindowSection, "Width", width);
    ini.WriteInteger(WindowSection, "Height", height);
    ini.WriteString(ParamsSection, "PORT", port);
    return ini.Save();
}
