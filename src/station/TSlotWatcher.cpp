/*
 * Turns slot patterns into a current list of serial devices and reports what changes in it. Text
 * goes through ParseSlotPattern, or ExactSlot for one literal name, and becomes a folder and a
 * regular expression; an empty folder means the system's port list. Once Start() has run, folder
 * notifications and the poll timer both lead to Scan(), which gets a fresh slot-to-device map from
 * Matching() and compares it with Known. The differences go out as signals, removals first.
 */
#include "station/TSlotWatcher.h"

#include <QDir>
#include <QFileInfo>

#include "link/PortNames.h"
#include "platform/PathKind.h"
#include "platform/PortRefusal.h"

namespace {

// What is wrong with the sets of characters ([abc], [!0-9]) in a slot's
// name, in the words of --slots; empty when nothing is.
QString SetFault(const QString& name)
{
    // In "tty[9-0]" open is 3, the members start at 4 and at stops on the ']' at 7; the range 9-0
    // is then found to run backwards.
    const int size = int(name.size());
    for (int open = 0; open < size; ++open) {
        if (name[open] != QLatin1Char('['))
            continue;
        int at = open + 1;
        if (at < size && (name[at] == QLatin1Char('!') || name[at] == QLatin1Char('^')))
            ++at;
        const int first = at;
        if (at < size && name[at] == QLatin1Char(']'))
            ++at; // a ']' first stands for itself
        while (at < size && name[at] != QLatin1Char(']'))
            ++at;
        // "[]" and "[!]" end here too: their ']' was taken as a member, so nothing is left to
        // close the set.
        if (at == size)
            return TSlotWatcher::tr(
                "has a '[' that no ']' closes; a set of characters is written as [abc] or "
                "[0-9], and [[] matches a '[' itself");
        // A range needs two characters after low, so the '-' in "[a-]" is a plain member.
        for (int low = first; low + 2 < at; ++low) {
            if (name[low + 1] != QLatin1Char('-'))
                continue;
            if (name[low + 2] < name[low])
                return TSlotWatcher::tr("has the range %1-%2, which runs backwards; write it as %2-%1")
                    .arg(name[low])
                    .arg(name[low + 2]);
            // Together with the loop's own step this passes the whole range; otherwise "[a-c-e]"
            // would also be read as holding a range from c to e.
            low += 2;
        }
        // Going on from the closing ']' keeps a '[' inside a set, as in "[[]", from being taken
        // for the start of another one.
        open = at;
    }
    return QString();
}

// What a path that is no device is, for the operator.
QString KindWords(TPathKind kind)
{
    switch (kind) {
    case TPathKind::RegularFile:
        return PortNodeText(TPortNode::RegularFile);
    case TPathKind::Folder:
        return PortNodeText(TPortNode::Folder);
    case TPathKind::Other:
        return TSlotWatcher::tr("a special file");
    case TPathKind::Missing:
    case TPathKind::CharacterDevice:
        break;
    }
    return QString();
}

} // namespace

// Escaping makes a '*' or '[' in the name match itself, and anchoring keeps "ttyUSB1" from
// matching "ttyUSB10". "/dev/ttyUSB1" gives the folder "/dev" and a case-sensitive match; "COM3"
// gives no folder and matches "com3" too.
TSlotPattern ExactSlot(const QString& slot)
{
    const int slash = int(slot.lastIndexOf(QLatin1Char('/')));
    // A slash at 0 needs its own case: left(0) is empty, and an empty folder would select the port
    // list instead of the root.
    const QString folder = slash < 0 ? QString() : slash == 0 ? QStringLiteral("/") : slot.left(slash);
    const QString exact = QRegularExpression::anchoredPattern(QRegularExpression::escape(slot.mid(slash + 1)));
    return {slot, folder,
            QRegularExpression(exact, folder.isEmpty() ? QRegularExpression::CaseInsensitiveOption
                                                       : QRegularExpression::NoPatternOption)};
}

// *pattern is written on success alone, so a refused text leaves the caller's pattern as it was.
// The first fault found is the one told.
bool ParseSlotPattern(const QString& text, TSlotPattern* pattern, QString* error)
{
    const QString path = QDir::fromNativeSeparators(text);
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    const QString folder = slash < 0 ? QString() : slash == 0 ? QStringLiteral("/") : path.left(slash);
    const QString name = path.mid(slash + 1);
    if (name.isEmpty()) {
        *error = TSlotWatcher::tr("'--slots %1' names a folder; add the pattern of its slots, such as %2*")
                     .arg(text, path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'));
        return false;
    }
    static const QRegularExpression wildcard(QStringLiteral("[*?\\[]"));
    // Matching() opens the folder as a literal path, so a wildcard in it would not be expanded.
    if (folder.contains(wildcard)) {
        *error = TSlotWatcher::tr(
            "'--slots %1' has a wildcard in a folder; only the last part of the path may have one")
                     .arg(text);
        return false;
    }
    // Checked before the conversion, so that the operator reads about the set as typed and not
    // about the regular expression made from it.
    const QString fault = SetFault(name);
    if (!fault.isEmpty()) {
        *error = TSlotWatcher::tr("'--slots %1' %2").arg(text, fault);
        return false;
    }
    // Port names are compared without regard to case, as Windows names them.
    const QRegularExpression regex = QRegularExpression::fromWildcard(
        name, folder.isEmpty() ? Qt::CaseInsensitive : Qt::CaseSensitive);
    if (!regex.isValid()) {
        *error = TSlotWatcher::tr("'--slots %1' is no pattern: %2").arg(text, regex.errorString());
        return false;
    }
    *pattern = {text, folder, regex};
    return true;
}

// Nothing is scanned before Start(), which leaves time to connect the signals and to replace
// SystemPortNames through SetPortList(). Folders join Watcher in Matching(), so no notification
// comes earlier either.
TSlotWatcher::TSlotWatcher(std::vector<TSlotPattern> patterns, const TStationTimings& timings, QObject* parent)
    : QObject(parent), Patterns(std::move(patterns)), PortList(SystemPortNames)
{
    Poll.setInterval(timings.PollIntervalMs);
    connect(&Poll, &QTimer::timeout, this, &TSlotWatcher::Scan);
    connect(&Watcher, &QFileSystemWatcher::directoryChanged, this, &TSlotWatcher::Scan);
}

void TSlotWatcher::Start()
{
    // Known is empty on the first call, so slots already present are reported as Appeared from
    // within Start(); listeners must be connected by then.
    Scan();
    Poll.start();
}

// A slot of a folder is the folder's path and a name; a port's name has no slash.
bool TSlotWatcher::IsPath(const QString& slot) { return slot.contains(QLatin1Char('/')); }

QString TSlotWatcher::DeviceOf(const QString& slot)
{
    // A relative path is the slot's own, not a name under /dev.
    const QString name = IsPath(slot) ? QFileInfo(slot).absoluteFilePath() : slot;
    QString device;
    return RealPortPath(name, &device) ? device : name;
}

bool TSlotWatcher::Present(const QString& slot) const
{
    // A link is followed: a link to nothing is no device.
    if (IsPath(slot))
        return PathKindOf(slot) == TPathKind::CharacterDevice;
    // This comparison minds case. The slots that Matching() reports carry the list's own spelling,
    // so they are found again.
    return PortList().contains(slot);
}

QMap<QString, QString> TSlotWatcher::Matching(QMap<QString, QString>& notDevices)
{
    QMap<QString, QString> found;
    QStringList ports;
    bool portsListed = false;
    for (const TSlotPattern& pattern : Patterns) {
        if (pattern.Folder.isEmpty()) {
            // The ports are listed at most once per scan, however many patterns need them. The
            // flag is separate because an empty list is a valid answer.
            if (!portsListed) ports = PortList();
            portsListed = true;
            for (const QString& port : ports)
                // A name stands for the same port as long as it is listed.
                if (pattern.Name.match(port).hasMatch())
                    found.insert(port, port);
            continue;
        }
        const QDir folder(pattern.Folder);
        // A folder that comes into being later is watched from then on.
        if (folder.exists() && !Watcher.directories().contains(pattern.Folder)) Watcher.addPath(pattern.Folder);
        // QDir::System is what brings device files into the listing on Unix; without it the serial
        // ports themselves would be left out.
        const QStringList names =
            folder.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& name : names) {
            if (!pattern.Name.match(name).hasMatch()) continue;
            // The root already ends in a slash, so joining it like other folders would give
            // "//name".
            const QString slot = pattern.Folder == QLatin1String("/") ? QLatin1Char('/') + name
                                                                       : pattern.Folder + QLatin1Char('/') + name;
            // A path that is Missing, for example removed since the listing, goes into neither map
            // and is tried again on the next scan.
            const TPathKind kind = PathKindOf(slot);
            if (kind == TPathKind::CharacterDevice)
                found.insert(slot, DeviceOf(slot));
            else if (kind != TPathKind::Missing)
                notDevices.insert(slot, KindWords(kind));
        }
    }
    return found;
}

void TSlotWatcher::Scan()
{
    QMap<QString, QString> notDevices;
    const QMap<QString, QString> now = Matching(notDevices);
    // A slot that now leads to another device lost the one it had.
    QStringList gone, come;
    // value() gives an empty string for an absent slot, so one comparison covers both a slot that
    // went and one that changed its device. A link moved from /dev/ttyUSB0 to /dev/ttyUSB1 lands
    // in both gone and come.
    for (auto it = Known.cbegin(); it != Known.cend(); ++it)
        if (now.value(it.key()) != it.value())
            gone << it.key();
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (Known.value(it.key()) != it.value())
            come << it.key();
    // Stored before any signal goes out, so a scan started from within a handler compares with the
    // new state and does not report the same changes again.
    Known = now;
    for (auto it = notDevices.cbegin(); it != notDevices.cend(); ++it)
        if (!Told.contains(it.key())) {
            // Entries are not taken out again, so a path that vanishes and returns as a regular
            // file stays untold.
            Told.insert(it.key());
            emit NotADevice(it.key(), it.value());
        }
    for (const QString& slot : gone) emit Disappeared(slot);
    for (const QString& slot : come) emit Appeared(slot);
}
