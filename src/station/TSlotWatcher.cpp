#include "station/TSlotWatcher.h"

#include <QDir>
#include <QFileInfo>

#include "link/TDeviceFinder.h"

bool ParseSlotPattern(const QString& text, TSlotPattern* pattern, QString* error)
{
    const QString path = QDir::fromNativeSeparators(text);
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    const QString folder = slash < 0 ? QString() : slash == 0 ? QStringLiteral("/") : path.left(slash);
    const QString name = path.mid(slash + 1);
    if (name.isEmpty()) {
        *error = QStringLiteral("'--slots %1' names a folder; add the pattern of its slots, such as %2*")
                     .arg(text, path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'));
        return false;
    }
    static const QRegularExpression wildcard(QStringLiteral("[*?\\[]"));
    if (folder.contains(wildcard)) {
        *error = QStringLiteral("'--slots %1' has a wildcard in a folder; only the last part of the path may have one")
                     .arg(text);
        return false;
    }
    // Port names are compared without regard to case, as Windows names them.
    const QRegularExpression regex = QRegularExpression::fromWildcard(
        name, folder.isEmpty() ? Qt::CaseInsensitive : Qt::CaseSensitive);
    if (!regex.isValid()) {
        *error = QStringLiteral("'--slots %1' is no pattern: %2").arg(text, regex.errorString());
        return false;
    }
    *pattern = {text, folder, regex};
    return true;
}

TSlotWatcher::TSlotWatcher(std::vector<TSlotPattern> patterns, QObject* parent)
    : QObject(parent), Patterns(std::move(patterns)), PortList(SystemPortNames)
{
    Poll.setInterval(PollIntervalMs);
    connect(&Poll, &QTimer::timeout, this, &TSlotWatcher::Scan);
    connect(&Watcher, &QFileSystemWatcher::directoryChanged, this, &TSlotWatcher::Scan);
}

void TSlotWatcher::Start()
{
    Scan();
    Poll.start();
}

// A slot of a folder is the folder's path and a name; a port's name has no slash.
bool TSlotWatcher::IsPath(const QString& slot) { return slot.contains(QLatin1Char('/')); }

bool TSlotWatcher::Present(const QString& slot) const
{
    // exists() follows a link: a link to nothing is no device.
    if (IsPath(slot)) return QFileInfo::exists(slot);
    return PortList().contains(slot);
}

QSet<QString> TSlotWatcher::Matching()
{
    QSet<QString> found;
    QStringList ports;
    bool portsListed = false;
    for (const TSlotPattern& pattern : Patterns) {
        if (pattern.Folder.isEmpty()) {
            if (!portsListed) ports = PortList();
            portsListed = true;
            for (const QString& port : ports)
                if (pattern.Name.match(port).hasMatch()) found.insert(port);
            continue;
        }
        const QDir folder(pattern.Folder);
        // A folder that comes into being later is watched from then on.
        if (folder.exists() && !Watcher.directories().contains(pattern.Folder)) Watcher.addPath(pattern.Folder);
        const QStringList names =
            folder.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& name : names) {
            if (!pattern.Name.match(name).hasMatch()) continue;
            const QString slot = pattern.Folder == QLatin1String("/") ? QLatin1Char('/') + name
                                                                       : pattern.Folder + QLatin1Char('/') + name;
            if (QFileInfo::exists(slot)) found.insert(slot);
        }
    }
    return found;
}

void TSlotWatcher::Scan()
{
    const QSet<QString> now = Matching();
    QStringList gone, come;
    for (const QString& slot : Known)
        if (!now.contains(slot)) gone << slot;
    for (const QString& slot : now)
        if (!Known.contains(slot)) come << slot;
    Known = now;
    gone.sort();
    come.sort();
    for (const QString& slot : gone) emit Disappeared(slot);
    for (const QString& slot : come) emit Appeared(slot);
}
