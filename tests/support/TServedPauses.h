#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

class TLinkClock;
struct TServedPauseRecord;

// One pause that a command's link asked its clock for.
struct TServedPause {
    int Ms = 0; // how long the link asked to pause
    // The pause waited for the window: every pause does, until one has
    // waited to the limit; from then on they are the system's.
    bool Asked = false;
    // The window's thread served, within the limit, everything it had been
    // given before the pause began.
    bool Served = false;
    qint64 WaitedMs = 0; // how long the device's thread was held for that
    int Mark = -1; // what the probe read as the pause began (-1: no probe)
};

// The clock for the window's commands in a harness that must see the window
// served while a command pauses, on any machine however loaded. It keeps the
// system's reply timer and time; but each pause holds the device's thread
// only until the window's thread (the application's main thread) has served
// everything posted to it before the pause began, and everything that posted
// in turn while it was served (a line shown, and what a test did when it was
// shown), and then pauses no further. The release's pause alone keeps its
// real length as well, since closing the port discards whatever the device
// has not read yet.
//
// A window that is held while the device's thread pauses is never served:
// the pause ends at a loose limit, and its record says so. The later pauses
// then run as the system's do, so that the command ends as it would have.
class TServedPauses {
public:
    // probe, when given, is read on the device's thread as each pause
    // begins (such as the frames the device has seen by then).
    explicit TServedPauses(std::function<int()> probe = {});

    // For TWindowSession::SetClock: the clock of each command, made on the
    // device's thread. Its records are kept for as long as a clock runs,
    // even past this object.
    std::function<std::unique_ptr<TLinkClock>()> Maker() const;

    // The pauses run so far, in order.
    std::vector<TServedPause> Pauses() const;
    // Every pause so far found the window served.
    bool AllServed() const;
    // One line per pause, for a failure's message.
    QString Describe() const;

private:
    std::shared_ptr<TServedPauseRecord> Record;
};
