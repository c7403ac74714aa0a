#include "fleet/UnhandledFailure.h"

#include <QCoreApplication>
#include <QThread>

#include "fleet/TFleetRun.h"

namespace {

TUnhandledFailureHandling Handling;
bool Seen = false; // main thread only
bool Reporting = false; // main thread only: the handler is running
// On a device's thread, while its job runs: where an exception that a slot of
// the thread throws is kept until the job ends (a slot of RunDeviceJob's own).
// A plain pointer: a thread's own variable whose type has a destructor is, in
// the Windows build, destroyed after the storage of the thread's variables was
// already given back to the heap, where another thread may have taken it.
thread_local std::exception_ptr* DeviceThreadFailure = nullptr;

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
    if (DeviceThreadFailure) {
        if (!*DeviceThreadFailure)
            *DeviceThreadFailure = failure;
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
    std::exception_ptr slotFailure;
    std::exception_ptr* const outer = DeviceThreadFailure;
    DeviceThreadFailure = &slotFailure;
    try {
        job();
    } catch (...) {
        failure = std::current_exception();
    }
    DeviceThreadFailure = outer;
    return failure ? failure : slotFailure;
}
