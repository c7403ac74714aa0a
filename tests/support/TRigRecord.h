#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "TDeviceSimulator.h"

struct TSessionRig;

// What a session rig's run left behind, taken on the thread that ran it, so
// that the test's own thread can check it once the rig is gone.
struct TRigRecord {
    bool Ready = false; // the simulator started and the package opened: the command ran
    bool Result = false; // what the command returned
    double EndedMs = 0; // when the command returned, since the rig was made
    QString FoundLine;
    // The view.
    QStringList Lines;
    QStringList Boxes;
    QStringList Units;
    std::map<QString, int> Reached; // where the bar last stood, by unit
    int Position = 0;
    int ProgressMax = 0;
    bool Busy = false;
    int BusyReports = 0;
    int IdleReports = 0;
    // The session's line, and the device.
    bool PortOpen = false;
    QByteArray Firmware;
    std::map<int, QByteArray> Pages;
    int PageSize = 0;
    bool InBootLoader = false;
    std::vector<TSimFrame> Trace;
    std::map<QByteArray, int> Frames; // frames received, of the commands asked for

    // Where the bar last stood in that unit, 0 if it never stood in it.
    int ReachedOf(const QString& unit) const
    {
        const auto reached = Reached.find(unit);
        return reached == Reached.end() ? 0 : reached->second;
    }
    // Takes what the rig's view, line and device hold now, with the frame
    // counts of `commands`.
    void Take(TSessionRig& rig, const std::vector<QByteArray>& commands);
    // Takes it once the device has received the frames a list such as
    // "W=4 w=0 X=3" counts (it counts a frame once it has read it, which may
    // be after the flasher's last write returned), or timeoutMs have passed.
    void TakeCounted(TSessionRig& rig, const QString& counts, int timeoutMs);
};

// Waits until the rig's device shows `reached` (it takes in a frame once it
// has read it, which may be after the flasher's last write returned), or
// timeoutMs have passed; true when it did.
bool AwaitDevice(
    const TSessionRig& rig, const std::function<bool(const TDeviceSimulator&)>& reached, int timeoutMs);
