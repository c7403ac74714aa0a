/*
 * Carries SIGINT, SIGTERM and SIGHUP from the signal handler to the Qt event loop through a pipe.
 * OnInterrupt counts the request and writes its number, the notifier wakes on the read end, and
 * ReadPipe passes each number to Serve. The pipe and the count are process-wide, so a single
 * watcher owns them, and its destructor resets them for a later one.
 */
#include "platform/StopSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int WatchedSignals[] = {SIGINT, SIGTERM, SIGHUP};

int PipeFds[2] = {-1, -1};
volatile sig_atomic_t Interrupts = 0;

// The request that ends the program at once, whatever it is doing.
constexpr int LastRequest = 3;

// Only async-signal-safe calls here: write() and _exit().
void OnInterrupt(int signalNumber)
{
    // With SIGINT, which is 2, the third request exits with status 130 without going through the
    // event loop.
    if (++Interrupts >= LastRequest) _exit(128 + signalNumber);
    const char byte = char(signalNumber);
    ssize_t written = write(PipeFds[1], &byte, 1);
    (void)written;
}

void RestoreDefaults()
{
    for (int signalNumber : WatchedSignals) signal(signalNumber, SIG_DFL);
}

// Hands every signal written into the pipe on, in order.
template <typename TServe> void ReadPipe(TServe serve)
{
    char bytes[16];
    ssize_t n = 0;
    // The pipe does not block, so the read fails once it is empty and the loop ends.
    while ((n = read(PipeFds[0], bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < n; ++i) serve(int(bytes[i]));
}

}  // namespace

TInterruptWatcher::TInterruptWatcher(QObject* parent) : QObject(parent)
{
    if (PipeFds[0] >= 0) return;  // one watcher per process
    if (pipe2(PipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // Blocking all three during the handler keeps one from interrupting another in the middle of
    // the count.
    for (int signalNumber : WatchedSignals) sigaddset(&action.sa_mask, signalNumber);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : WatchedSignals) {
        if (sigaction(signalNumber, &action, nullptr) != 0) {
            RestoreDefaults();
            close(PipeFds[0]);
            close(PipeFds[1]);
            PipeFds[0] = PipeFds[1] = -1;
            return;
        }
    }
    auto* notifier = new QSocketNotifier(PipeFds[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] { ReadPipe([this](int number) { Serve(number); }); });
    Notifier = notifier;
    Active = true;
}

TInterruptWatcher::~TInterruptWatcher()
{
    // A watcher that did not install the handlers must not tear down those of another.
    if (!Active) return;
    // The handlers go first, so that none writes to a closed descriptor.
    RestoreDefaults();
    delete Notifier;
    Notifier = nullptr;
    Active = false;
    close(PipeFds[0]);
    close(PipeFds[1]);
    PipeFds[0] = PipeFds[1] = -1;
    Interrupts = 0;
}

QString TInterruptWatcher::StoppingNote(int signalNumber)
{
    if (signalNumber == SIGINT)
        return CtrlCNote();
    const QString name = signalNumber == SIGTERM ? QStringLiteral("SIGTERM")
        : signalNumber == SIGHUP                 ? QStringLiteral("SIGHUP")
                                                 : tr("a signal");
    return tr("talyn: stopping on %1; a second signal quits at once.").arg(name);
}
