#include "platform/StopSignals.h"

#include <QMetaObject>
#include <atomic>
#include <csignal>
#include <mutex>
#include <windows.h>

namespace {

// The console gives its handler about five seconds after a close before it
// ends the program; the handler gives up waiting a little earlier.
constexpr DWORD CloseWaitMs = 4500;

std::mutex WatcherLock;
TInterruptWatcher* Watcher = nullptr; // the one watcher of the process, under WatcherLock
HANDLE WatcherGone = nullptr; // set when the watcher has ended
std::atomic<int> Interrupts { 0 };

int SignalOf(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
        return SIGINT;
    case CTRL_BREAK_EVENT:
        return SIGBREAK;
    default: // the console closes, the user logs off, the system shuts down
        return SIGTERM;
    }
}

// Runs on a thread the console starts for each event.
BOOL WINAPI OnConsoleEvent(DWORD event)
{
    const int signalNumber = SignalOf(event);
    {
        std::lock_guard<std::mutex> lock(WatcherLock);
        if (!Watcher)
            return FALSE; // the system's own handling: the program ends
        // The third request ends the program at once.
        if (++Interrupts >= 3 && signalNumber != SIGTERM)
            ExitProcess(UINT(128 + signalNumber));
        TInterruptWatcher* watcher = Watcher;
        QMetaObject::invokeMethod(
            watcher, [watcher, signalNumber] { watcher->Serve(signalNumber); }, Qt::QueuedConnection);
    }
    // Returning from a close event ends the program at once: wait until the
    // command has stopped and released the device.
    if (signalNumber == SIGTERM)
        WaitForSingleObject(WatcherGone, CloseWaitMs);
    return TRUE;
}

} // namespace

TInterruptWatcher::TInterruptWatcher(QObject* parent)
    : QObject(parent)
{
    std::lock_guard<std::mutex> lock(WatcherLock);
    if (Watcher)
        return; // one watcher per process
    if (!WatcherGone)
        WatcherGone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!WatcherGone || !SetConsoleCtrlHandler(OnConsoleEvent, TRUE))
        return;
    ResetEvent(WatcherGone);
    Interrupts = 0;
    Watcher = this;
    Active = true;
}

TInterruptWatcher::~TInterruptWatcher()
{
    if (!Active)
        return;
    {
        std::lock_guard<std::mutex> lock(WatcherLock);
        Watcher = nullptr;
    }
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    SetEvent(WatcherGone);
    Active = false;
}

QString TInterruptWatcher::StoppingNote(int signalNumber)
{
    if (signalNumber == SIGINT)
        return CtrlCNote();
    if (signalNumber == SIGBREAK)
        return tr("talyn: stopping on Ctrl+Break; press it again to quit at once.");
    return tr("talyn: stopping: the console is closing.");
}
