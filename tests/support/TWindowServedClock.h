#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

class TLinkClock;
struct TWindowServedRecord;

// One wait of a command's link that waited for the window: a pause, or a
// reply wait that ran out.
struct TServedWait {
    enum TKind { Pause, TimeOut };
    TKind Kind = Pause;
    int Ms = 0; // how long the link asked to pause, or to wait for its reply
    // It waited for the window: every wait does, until one has waited to
    // the limit; from then on they are the system's.
    bool Asked = false;
    // The window's thread served, within the limit, everything it had been
    // given before the wait began (a pause) or ran out (a reply wait).
    bool Served = false;
    qint64 WaitedMs = 0; // how long the device's thread was held for that
    int Mark = -1; // what the probe read as the pause began or the wait ran out (-1: no probe)
};

// The clock for the window's commands in a harness that must see the window
// served while a command waits, on any machine however loaded. It keeps the
// system's time and reply timer; but each pause first holds the device's
// thread until the window's thread (the application's main thread) has
// served everything posted to it before the pause began, and everything that
// posted in turn while it was served (a line shown, and what a test did when
// it was shown), and then pauses for whatever is left of its length.
//
// With TTimeOuts::AfterTheWindow, a reply wait that runs out is told so only
// once the window has served what it was given by then, and what the device's
// thread was asked meanwhile (a stop requested from the window) has been
// served first: what the window did at a line or a frame reaches the command
// before the wait in progress can run out, however late the window is.
//
// A window that is held while the device's thread waits for it is never
// served: the wait ends at a loose limit, and its record says so. The later
// waits then run as the system's do, so that the command ends as it would
// have.
class TWindowServedClock {
public:
    enum class TTimeOuts { System, AfterTheWindow };

    // probe, when given, is read on the device's thread as each pause
    // begins and as each reply wait runs out (such as the frames the device
    // has seen by then).
    explicit TWindowServedClock(std::function<int()> probe = {}, TTimeOuts timeOuts = TTimeOuts::System);

    // For TWindowSession::SetClock: the clock of each command, made on the
    // device's thread. Its records are kept for as long as a clock runs,
    // even past this object.
    std::function<std::unique_ptr<TLinkClock>()> Maker() const;

    // The waits so far, in order; Pauses() only the pauses among them.
    std::vector<TServedWait> Waits() const;
    std::vector<TServedWait> Pauses() const;
    // Every wait so far found the window served.
    bool AllServed() const;
    // One line per wait, for a failure's message.
    QString Describe() const;

private:
    std::shared_ptr<TWindowServedRecord> Record;
};
