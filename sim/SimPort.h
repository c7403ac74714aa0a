#pragma once

#include <QString>
#include <atomic>
#include <functional>

// The device's end of the line, and the flasher's opens and closes of it:
// a new pseudo-terminal pair, or an existing tty attached to.
struct TSimPort {
    int Line = -1; // the pty master, or the attached tty
    int Slave = -1; // held open: no hang-up between the flasher's opens (see ReleaseNumber)
    int Watch = -1; // inotify on the slave's path: tells when the flasher opens and closes
    QString Path; // what the flasher opens
    std::atomic<int> Opens { 0 }; // how many times the flasher opened the line
    int OpenNow = 0; // how many opens are not closed yet

    bool OpenPty();
    bool OpenTty(const QString& path);
    // Closes the device's end of the line.
    void CloseLine();
    // The pseudo-terminal's number stays taken while its slave is open, even
    // after the master has closed and the path has gone. The slave is held
    // until the simulator ends, so that a flasher that looks for this device
    // again after it hung up finds the path missing, as with a pulled
    // adapter, and never another simulator given the same number.
    void ReleaseNumber();
    // Follows the flasher's opens and closes of the line; onSession is
    // called for each first open of a free line.
    void WatchOpens(const std::function<void()>& onSession);
    // The flasher opened the line and has closed it again.
    bool ClosedAfterOpen() const { return Opens > 0 && OpenNow == 0; }
};

void CloseFd(int& fd);
