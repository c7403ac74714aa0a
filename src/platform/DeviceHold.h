#pragma once

#include <QString>
#include <QtGlobal>

// A device's lock, held for longer than its port is open. The station holds
// the device of a cycle from the cycle's start until the device is removed,
// across every open and close of its port in between, so that no other
// program (another station, through whatever path it names the device) takes
// it meanwhile, nor updates it again once it has passed. A port that this
// program opens on a device it holds takes the device's lock through the
// hold (IsHeldHere).
class TDeviceHold {
public:
    enum TResult {
        Held, // this hold now has the device's lock
        HeldElsewhere, // another program holds the device
        NotHeld, // the device could not be held (no such lock, no permission); *error says why
    };

    TDeviceHold() = default;
    ~TDeviceHold();
    TDeviceHold(const TDeviceHold&) = delete;
    TDeviceHold& operator=(const TDeviceHold&) = delete;

    // Takes the lock of the device at devicePath at once, or says why not;
    // never waits. What the hold had before is let go first.
    TResult Take(const QString& devicePath, QString* error);
    void Release();
    bool Holding() const { return Handle >= 0; }

private:
    qintptr Handle = -1;
    quint64 Device = 0; // the system's number of the device held
};

// True when a hold of this program has the lock of the device that the open
// handle (a POSIX file descriptor) leads to.
bool IsHeldHere(qintptr handle);
