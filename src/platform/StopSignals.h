#pragma once

#include <QObject>
#include <QString>

// Turns the operator's stop requests into a Qt signal on the main thread, so
// that each of them stops the running command and releases the device:
// - POSIX: Ctrl+C (SIGINT), SIGTERM and SIGHUP. The signal handler only
//   writes the signal's number into a pipe; a socket notifier reads it while
//   the event loop runs (inside every reply wait).
// - Windows: Ctrl+C, Ctrl+Break and the closing of the console window, through
//   the console's control handler, which runs on a thread of its own and
//   queues the signal to the main thread. When the console closes, the
//   handler holds the system back (it ends the program as soon as the handler
//   returns) until the watcher is gone, that is until the command has ended
//   and released the device, or for a few seconds at the most.
// A second request asks the command to quit (QuitAsked): it waits for nothing
// outside any more, keeps what it has not reported, and ends with status
// 128 + the signal's number. A third request ends the program at once.
class TInterruptWatcher : public QObject {
    Q_OBJECT
public:
    explicit TInterruptWatcher(QObject* parent = nullptr);
    ~TInterruptWatcher() override;

    // The line that tells the operator what the first request does.
    static QString StoppingNote(int signalNumber);
    // The note of the first Ctrl+C, the same on every system.
    static QString CtrlCNote();
    // Tells the command of one more request (from the platform's handler,
    // on the main thread).
    void Serve(int signalNumber);

signals:
    void Interrupted(int signalNumber);
    void QuitAsked(int signalNumber);

private:
    int Served = 0;
    bool Active = false;
    QObject* Notifier = nullptr; // POSIX: the notifier of the pipe's read end
};
