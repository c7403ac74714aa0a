#pragma once

#include <QObject>
#include <QStringList>
#include <exception>
#include <memory>
#include <vector>

#include "fleet/TDeviceWorker.h"

class QThread;

// One job on several ports at once: a device thread per port, each with its
// own session, link, view and event loop. The main thread only starts them,
// passes stop requests on, and collects how each ended; a device that fails,
// hangs or is unplugged holds up nobody but itself. An exception that leaves
// a device's job (after its session has released the device) stops the other
// devices and is thrown again on the main thread, to the program's handler.
class TFleetRun : public QObject {
    Q_OBJECT
public:
    TFleetRun(const TDeviceJob& job, const QStringList& ports);
    // A device still running is asked to stop, and every thread waited for.
    ~TFleetRun() override;

    // Asks every device of every run to stop and waits until each has ended,
    // releasing its device (the program's handler of an unhandled exception).
    static void StopEveryRun();

    int Count() const { return int(Devices.size()); }
    // For connecting to a device's signals before Start().
    TDeviceWorker& Worker(int index) { return *Devices[size_t(index)].Worker; }

    void Start();
    // Runs the main thread's event loop until every device has ended.
    void WaitForAll();
    // Asks every device still running to stop; each releases its device.
    void StopAll();

    // Valid once DeviceFinished(index) was emitted.
    const TDeviceOutcome& Outcome(int index) const { return Devices[size_t(index)].Worker->Outcome(); }
    std::vector<TDeviceOutcome> Outcomes() const;

signals:
    void DeviceFinished(int index);
    void AllFinished();

private:
    void OnThreadFinished(int index);
    void StopAndWait();

    struct TDevice {
        std::unique_ptr<QThread> Thread;
        std::unique_ptr<TDeviceWorker> Worker;
        bool Finished = false;
        std::exception_ptr Failure;  // what left the job, set on the device's thread
    };
    std::vector<TDevice> Devices;
    int Running = 0;
};
