#include "fleet/TFleetRun.h"

#include <QEventLoop>
#include <QThread>

TFleetRun::TFleetRun(const TDeviceJob& job, const QStringList& ports)
{
    for (const QString& port : ports) {
        TDeviceJob own = job;
        own.Port = port;
        TDevice device;
        device.Worker = std::make_unique<TDeviceWorker>(own);
        TDeviceWorker* worker = device.Worker.get();
        // The worker comes back to this thread when its job is done, so that
        // it is deleted, and a late stop request ignored, here.
        device.Thread.reset(QThread::create([worker, home = QThread::currentThread()] {
            worker->Run();
            worker->moveToThread(home);
        }));
        device.Thread->setObjectName(QStringLiteral("device ") + port);
        // Stop requests are queued to the worker and run on its thread.
        worker->moveToThread(device.Thread.get());
        Devices.push_back(std::move(device));
    }
}

TFleetRun::~TFleetRun()
{
    // Every thread has ended before the workers it ran go.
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
    emit DeviceFinished(index);
    if (Running == 0) emit AllFinished();
}
