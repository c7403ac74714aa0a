#pragma once

#include <QFileSystemWatcher>
#include <QMap>
#include <QObject>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

#include "station/StationTimings.h"

// What --slots names: a path whose last part may hold wildcards (* ? [...]),
// such as /dev/serial/by-path/* (a path per socket of a hub), or, without a
// folder, a wildcard over the names of the system's serial ports (COM*,
// ttyUSB*): where the system lists its ports rather than showing them as
// files.
struct TSlotPattern {
    QString Text;     // as given
    QString Folder;   // empty: the system's list of ports
    QRegularExpression Name;
};

// The pattern of one slot, named exactly: a path (absolute), or a port name
// of the system's list.
TSlotPattern ExactSlot(const QString& slot);

// False with the reason when the text is no pattern the station can watch.
bool ParseSlotPattern(const QString& text, TSlotPattern* pattern, QString* error);

// Watches the slots: tells when a path matching a pattern appears and when it
// goes. The folders are watched by the file system's notifications, with a
// poll behind them (a folder that does not exist yet, a file system that
// does not notify, the port list). A symbolic link whose target is gone
// counts as gone: the device behind it is. A slot that comes to lead to
// another device (its link replaced at once, as `mv -T` does) is a removal
// and a new device. A path of a folder that is no character device (a
// regular file, a folder, a ledger kept there) is not a slot: it is told
// once (NotADevice) and left alone.
class TSlotWatcher : public QObject {
    Q_OBJECT
public:
    explicit TSlotWatcher(
        std::vector<TSlotPattern> patterns, const TStationTimings& timings = {}, QObject* parent = nullptr);

    // The system's list of port names, for the patterns without a folder.
    void SetPortList(std::function<QStringList()> list) { PortList = std::move(list); }
    // Looks for the first time, then keeps watching.
    void Start();
    // Whether the slot's device is there, asked now.
    bool Present(const QString& slot) const;
    // True for a slot of a folder pattern: a path that can be followed.
    static bool IsPath(const QString& slot);
    // The device the slot leads to, by the rule of --port: one path whatever
    // the spelling, every link followed. Two slots of one device give one.
    static QString DeviceOf(const QString& slot);

signals:
    void Appeared(const QString& slot);
    void Disappeared(const QString& slot);
    // what: "a regular file", "a folder", ...
    void NotADevice(const QString& slot, const QString& what);

private:
    void Scan();
    // Every slot there now, with the device it leads to; the paths that are
    // no device, with what they are, go to notDevices.
    QMap<QString, QString> Matching(QMap<QString, QString>& notDevices);

    std::vector<TSlotPattern> Patterns;
    std::function<QStringList()> PortList;
    QFileSystemWatcher Watcher;
    QTimer Poll;
    QMap<QString, QString> Known; // slot -> its device
    QSet<QString> Told; // the paths told to be no device
};
