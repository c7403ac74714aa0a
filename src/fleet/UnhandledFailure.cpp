#include "fleet/UnhandledFailure.h"

#include <QCoreApplication>
#include <QThread>

#include "fleet/TFleetRun.h"

namespace {

TUnhandledFailureHandling Handling;
bool Seen = false; // main thread only
bool Reporting = false; // main thread only: the handler is running
// On a device's thread, while its job runs: an exception a slot of the
// thread threw, until the job ends.
thread_local bool InDeviceJob = false;
thread_local std::exception_ptr DeviceThreadFailure;

bool OnMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

} // namespace

void HandleUnhandledFailuresWith(TUnhandledFailureHandling handling) { Handling = std::move(handling); }

QString UnhandledFailureText(const std::exception_ptr& failure)
{
    QString what = QCoreApplication::translate("UnhandledFailure", "unknown exception");
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        what = QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    return what;
}

void HandleUnhandledFailure(const std::exception_ptr& failure)
{
    if (InDeviceJob) {
        if (!DeviceThreadFailure)
            DeviceThreadFailure = failure;
        return;
    }
    if (!OnMainThread()) {
        // Another thread of the program (a writer's): the main thread handles it.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [failure] { HandleUnhandledFailure(failure); },
            Qt::QueuedConnection);
        return;
    }
    // One report: an exception while reporting or releasing is not told again.
    if (Seen || Reporting)
        return;
    Reporting = true;
    if (Handling.Report)
        Handling.Report(UnhandledFailureText(failure));
    TFleetRun::StopEveryRun();
    Seen = true;
    Reporting = false;
    if (Handling.End)
        Handling.End();
}

bool UnhandledFailureSeen() { return Seen; }

int RunUnderHandler(const std::function<int()>& body)
{
    int status = UnhandledFailureStatus;
    try {
        status = body();
    } catch (...) {
        HandleUnhandledFailure(std::current_exception());
    }
    return Seen ? UnhandledFailureStatus : status;
}

bool DeliverUnderHandler(const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (...) {
        HandleUnhandledFailure(std::current_exception());
        return false;
    }
}

std::exception_ptr RunDeviceJob(const std::function<void()>& job)
{
    std::exception_ptr failure;
    InDeviceJob = true;
    try {
        job();
    } catch (...) {
        failure = std::current_exception();
    }
    InDeviceJob = false;
    if (!failure)
        failure = DeviceThreadFailure;
    DeviceThreadFailure = nullptr;
    return failure;
}
