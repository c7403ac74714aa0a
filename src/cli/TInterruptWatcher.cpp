/*
 * Carries SIGINT from the signal handler to the event loop through a pipe: the handler writes one
 * byte, which wakes the notifier, and ReadPipe emits the Qt signal. The pipe and the counter stand
 * outside the class because a signal handler receives no object pointer.
 */
#include "cli/TInterruptWatcher.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int PipeFds[2] = {-1, -1};
volatile sig_atomic_t Interrupts = 0;

// Only async-signal-safe calls here: write() and _exit().
void OnInterrupt(int)
{
    // The first interrupt finds 0 and goes on to the pipe; the second finds 1 and exits with 128 +
    // 2.
    if (Interrupts++ > 0) _exit(130);
    const char byte = 1;
    ssize_t written = write(PipeFds[1], &byte, 1);
    (void)written;
}

}  // namespace

TInterruptWatcher::TInterruptWatcher(QObject* parent) : QObject(parent)
{
    if (PipeFds[0] >= 0) return;  // one watcher per process
    if (pipe2(PipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGINT, &action, nullptr) != 0) {
        close(PipeFds[0]);
        close(PipeFds[1]);
        PipeFds[0] = PipeFds[1] = -1;
        return;
    }
    Notifier = new QSocketNotifier(PipeFds[0], QSocketNotifier::Read, this);
    connect(Notifier, &QSocketNotifier::activated, this, &TInterruptWatcher::ReadPipe);
}

TInterruptWatcher::~TInterruptWatcher()
{
    if (!Notifier) return;
    signal(SIGINT, SIG_DFL);
    delete Notifier;
    Notifier = nullptr;
    close(PipeFds[0]);
    close(PipeFds[1]);
    PipeFds[0] = PipeFds[1] = -1;
    Interrupts = 0;
}

void TInterruptWatcher::ReadPipe()
{
    char bytes[16];
    // Drains the pipe, or the notifier would fire again; being non-blocking, an empty pipe ends
    // the loop instead of waiting.
    while (read(PipeFds[0], bytes, sizeof bytes) > 0) {
    }
    emit Interrupted();
}
