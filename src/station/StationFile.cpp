#include "station/StationFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <map>

#include "package/TIniFile.h"
#include "platform/SerialPortFactory.h"
#include "station/TSlotWatcher.h"

namespace {

const QByteArray StationSection = "Station";
const QByteArray SocketsSection = "Sockets";
const QStringList StationKeys { QStringLiteral("Name"), QStringLiteral("Package"),
    QStringLiteral("PackageSHA256"), QStringLiteral("Ledger"), QStringLiteral("Presence"),
    QStringLiteral("Timeout"), QStringLiteral("SkipUnchanged") };
const QString SqlitePrefix = QStringLiteral("sqlite:");
const QString PostgresPrefix = QStringLiteral("postgresql://");

bool Same(const QByteArray& a, const QString& b)
{
    return QString::fromUtf8(a).compare(b, Qt::CaseInsensitive) == 0;
}

// The checks of one file, each naming where it went wrong.
class TStationReader {
    Q_DECLARE_TR_FUNCTIONS(StationFile)

public:
    TStationReader(const QString& path, TStationFile& station, QString& error)
        : Path(path)
        , Folder(QFileInfo(path).absoluteDir())
        , Station(station)
        , Error(error)
    {
    }

    bool Read();

private:
    bool Fail(int line, const QString& what)
    {
        Error = line > 0 ? QStringLiteral("%1:%2: %3").arg(Path).arg(line).arg(what)
                         : QStringLiteral("%1: %2").arg(Path, what);
        return false;
    }
    QString FilePath(const QString& value) const { return QDir::cleanPath(Folder.absoluteFilePath(value)); }
    bool ReadSections(const TIniFile& ini);
    bool ReadStationKey(const TIniEntry& entry);
    bool ReadSocket(const TIniEntry& entry);
    QString LedgerTarget(const QString& value) const;

    QString Path;
    QDir Folder;
    TStationFile& Station;
    QString& Error;
    int StationLine = 0, SocketsLine = 0;
    std::map<QString, int> KeyLines; // [Station] keys given, lower case
    std::map<QString, int> LabelLines; // labels, lower case
    std::map<QString, TSocket> Devices; // the device each socket leads to
};

bool TStationReader::Read()
{
    const QFileInfo info(Path);
    if (!info.exists())
        return Fail(0, tr("no such station file"));
    const TIniFile ini(Path);
    if (ini.Unreadable())
        return Fail(0, tr("the station file cannot be read"));
    Station = TStationFile();
    Station.File = Path;
    Station.Name = info.completeBaseName();
    Station.Ledger = SqlitePrefix + FilePath(info.completeBaseName() + QStringLiteral(".db"));
    if (!ReadSections(ini))
        return false;
    for (const TIniEntry& entry : ini.Entries()) {
        if (entry.Header)
            continue;
        if (Same(entry.Section, QString::fromLatin1(StationSection))) {
            if (!ReadStationKey(entry))
                return false;
        } else if (!ReadSocket(entry)) {
            return false;
        }
    }
    if (!StationLine)
        return Fail(0, tr("no [Station] section; it names the Package at least"));
    if (!KeyLines.count(QStringLiteral("package")))
        return Fail(StationLine, tr("[Station] has no Package; add Package=FILE"));
    if (!SocketsLine)
        return Fail(0, tr("no [Sockets] section; add one with a LABEL=PATH line per socket"));
    if (Station.Sockets.empty())
        return Fail(SocketsLine, tr("[Sockets] is empty; add a LABEL=PATH line per socket"));
    return true;
}

bool TStationReader::ReadSections(const TIniFile& ini)
{
    for (const TIniEntry& header : ini.Entries()) {
        if (!header.Header)
            continue;
        int* seen = Same(header.Section, QString::fromLatin1(StationSection)) ? &StationLine
            : Same(header.Section, QString::fromLatin1(SocketsSection))       ? &SocketsLine
                                                                              : nullptr;
        if (!seen)
            return Fail(header.Line,
                tr("unknown section [%1]; a station file has [Station] and [Sockets]")
                    .arg(QString::fromUtf8(header.Section)));
        if (*seen)
            return Fail(header.Line,
                tr("[%1] is given again; it was opened on line %2")
                    .arg(QString::fromUtf8(header.Section))
                    .arg(*seen));
        *seen = header.Line;
    }
    for (const TIniEntry& entry : ini.Entries())
        if (entry.Section.isEmpty() && !entry.Header)
            return Fail(entry.Line, tr("'%1' stands before any section").arg(QString::fromUtf8(entry.Key)));
    return true;
}

QString TStationReader::LedgerTarget(const QString& value) const
{
    if (value.startsWith(PostgresPrefix, Qt::CaseInsensitive))
        return value;
    if (value.startsWith(SqlitePrefix, Qt::CaseInsensitive))
        return SqlitePrefix + FilePath(value.mid(SqlitePrefix.size()));
    return FilePath(value);
}

bool TStationReader::ReadStationKey(const TIniEntry& entry)
{
    const QString key = QString::fromUtf8(entry.Key);
    const QString value = DecodeText(entry.Value);
    QString known;
    for (const QString& name : StationKeys)
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            known = name;
    if (known.isEmpty())
        return Fail(entry.Line,
            tr("unknown key '%1' in [Station]; the keys are %2")
                .arg(key, StationKeys.join(QStringLiteral(", "))));
    const auto [given, first] = KeyLines.emplace(known.toLower(), entry.Line);
    if (!first)
        return Fail(
            entry.Line, tr("%1 is given again; it was given on line %2").arg(known).arg(given->second));
    if (value.isEmpty())
        return Fail(entry.Line, tr("%1 has no value").arg(known));

    if (known == QLatin1String("Name")) {
        Station.Name = value;
    } else if (known == QLatin1String("Package")) {
        Station.Package = FilePath(value);
    } else if (known == QLatin1String("PackageSHA256")) {
        static const QRegularExpression hex(
            QStringLiteral("^[0-9A-Fa-f]{%1}$").arg(TStationFile::Sha256Digits));
        if (!hex.match(value).hasMatch())
            return Fail(entry.Line,
                tr("PackageSHA256 '%1' is not %2 hex digits").arg(value).arg(TStationFile::Sha256Digits));
        Station.PackageSha256 = value.toLower();
    } else if (known == QLatin1String("Ledger")) {
        Station.Ledger = LedgerTarget(value);
    } else if (known == QLatin1String("Presence")) {
        if (value.compare(QLatin1String("path"), Qt::CaseInsensitive) == 0)
            Station.Presence = TPresence::Path;
        else if (value.compare(QLatin1String("answer"), Qt::CaseInsensitive) == 0)
            Station.Presence = TPresence::Answer;
        else
            return Fail(entry.Line, tr("Presence '%1' is neither path nor answer").arg(value));
    } else if (known == QLatin1String("Timeout")) {
        bool ok = false;
        const int seconds = value.toInt(&ok);
        if (!ok || seconds < 1 || seconds > TStationFile::MostTimeoutSeconds)
            return Fail(entry.Line,
                tr("Timeout '%1' is not a number of seconds from 1 to %2")
                    .arg(value)
                    .arg(TStationFile::MostTimeoutSeconds));
        Station.TimeoutSeconds = seconds;
    } else {
        if (value != QLatin1String("0") && value != QLatin1String("1"))
            return Fail(entry.Line, tr("SkipUnchanged '%1' is neither 0 nor 1").arg(value));
        Station.SkipUnchanged = value == QLatin1String("1");
    }
    return true;
}

bool TStationReader::ReadSocket(const TIniEntry& entry)
{
    const QString label = DecodeText(entry.Key);
    const QString value = DecodeText(entry.Value);
    if (label.isEmpty())
        return Fail(entry.Line, tr("a socket has no label; write LABEL=PATH"));
    const auto [given, first] = LabelLines.emplace(label.toLower(), entry.Line);
    if (!first)
        return Fail(entry.Line,
            tr("the label %1 is used again; it was given on line %2").arg(label).arg(given->second));
    if (value.isEmpty())
        return Fail(entry.Line, tr("socket %1 has no path").arg(label));
    // Windows' own path of a port (\\.\COM10) names the port of the system's list.
    const QString named
        = value.startsWith(WindowsPortPathPrefix) ? value.mid(WindowsPortPathPrefix.size()) : value;
    const QString path = QDir::fromNativeSeparators(named);
    // A name without a folder is a port of the system's list (COM5).
    const TSocket socket { label, path.contains(QLatin1Char('/')) ? FilePath(path) : named, entry.Line };
    const QString device
        = TSlotWatcher::IsPath(socket.Path) ? TSlotWatcher::DeviceOf(socket.Path) : socket.Path.toUpper();
    const auto [other, alone] = Devices.emplace(device, socket);
    if (!alone)
        return Fail(entry.Line,
            tr("socket %1 leads to the same device as socket %2 (line %3): %4")
                .arg(label, other->second.Label)
                .arg(other->second.Line)
                .arg(device));
    Station.Sockets.push_back(socket);
    return true;
}

} // namespace

bool ReadStationFile(const QString& path, TStationFile* station, QString* error)
{
    return TStationReader(path, *station, *error).Read();
}
