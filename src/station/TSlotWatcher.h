#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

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

// False with the reason when the text is no pattern the station can watch.
bool ParseSlotPattern(const QString& text, TSlotPattern* pattern, QString* error);

// Watches the slots: tells when a path matching a pattern appears and when it
// goes. The folders are watched by the file system's notifications, with a
// poll behind them (a folder that does not exist yet, a file system that
// does not notify, the port list). A symbolic link whose target is gone
// counts as gone: the device behind it is.
class TSlotWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int PollIntervalMs = 500;

    explicit TSlotWatcher(std::vector<TSlotPattern> patterns, QObject* parent = nullptr);

    // The system's list of port names, for the patterns without a folder.
    void SetPortList(std::function<QStringList()> list) { PortList = std::move(list); }
    // Looks for the first time, then keeps watching.
    void Start();
    // Whether the slot's device is there, asked now.
    bool Present(const QString& slot) const;
    // True for a slot of a folder pattern: a path that can be followed.
    static bool IsPath(const QString& slot);

signals:
    void Appeared(const QString& slot);
    void Disappeared(const QString& slot);

private:
    void Scan();
    QSet<QString> Matching();

    std::vector<TSlotPattern> Patterns;
    std::function<QStringList()> PortList;
    QFileSystemWatcher Watcher;
    QTimer Poll;
    QSet<QString> Known;
};
