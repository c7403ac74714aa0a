#include "fleet/TFleetRun.h"

#include <QEventLoop>
#include <QThread>
#include <set>

#include "fleet/UnhandledFailure.h"

namespace {
// The runs that exist, all made and ended on the main thread.
std::set<TFleetRun*> Runs;
}  // namespace

TFleetRun::TFleetRun(const TDeviceJob& job, const QStringList& ports)
{
    Runs.insert(this);
    Devices.reserve(size_t(ports.size()));
    for (const QString& port : ports) {
        TDeviceJob own = job;
        own.Port = port;
        Devices.emplace_back();
        TDevice& device = Devices.back();
        device.Worker = std::make_unique<TDeviceWorker>(own);
        TDeviceWorker* worker = device.Worker.get();
        // The worker comes back to this thread when its job is done, so that
        // it is deleted, and a late stop request ignored, here.
        device.Thread.reset(QThread::create([worker, failure = &device.Failure, home = QThread::currentThread()] {
            *failure = RunDeviceJob([worker] { worker->Run(); });
            worker->moveToThread(home);
        }));
        device.Thread->setObjectName(QStringLiteral("device ") + port);
        // Stop requests are queued to the worker and run on its thread.
        worker->moveToThread(device.Thread.get());
    }
}

TFleetRun::~TFleetRun()
{
    Runs.erase(this);
    // Every thread has ended before the workers it ran go.
    StopAndWait();
}

void TFleetRun::StopEveryRun()
{
    for (TFleetRun* run : Runs) run->StopAndWait();
}

void TFleetRun::StopAndWait()
{
    StopAll();
    for (TDevice& device : Devices) device.Thread->wait();
}

void TFleetRun::Start()
{
    for (int index = 0; index < Count(); ++index) {
        QThread* thread = Devices[size_t(index)].Thread.get();
        connect(thread, &QThread::finished, this, [this, index] { OnThreadFinished(index); });
        ++Running;
        thread->start();
    }
    if (Running == 0) emit AllFinished();
}

void TFleetRun::WaitForAll()
{
    if (Running == 0) return;
    QEventLoop loop;
    connect(this, &TFleetRun::AllFinished, &loop, &QEventLoop::quit);
    loop.exec();
}

void TFleetRun::StopAll()
{
    for (TDevice& device : Devices)
        if (!device.Finished)
            QMetaObject::invokeMethod(device.Worker.get(), &TDeviceWorker::Stop, Qt::QueuedConnection);
}

std::vector<TDeviceOutcome> TFleetRun::Outcomes() const
{
    std::vector<TDeviceOutcome> outcomes;
    for (const TDevice& device : Devices) outcomes.push_back(device.Worker->Outcome());
    return outcomes;
}

void TFleetRun::OnThreadFinished(int index)
{
    TDevice& device = Devices[size_t(index)];
    device.Thread->wait();  // its outcome is complete and visible here
    device.Finished = true;
    --Running;
    if (device.Failure) {
        StopAll();
        std::rethrow_exception(device.Failure);
    }
    emit DeviceFinished(index);
    if (Running == 0) emit AllFinished();
}
