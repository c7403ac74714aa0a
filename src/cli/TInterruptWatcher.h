#pragma once

#include <QObject>
#include <QSocketNotifier>

// Turns Ctrl+C (SIGINT), SIGTERM and SIGHUP into a Qt signal on the main
// thread, so that each of them stops the running command and releases the
// device. The signal handler only writes the signal's number into a pipe; a
// socket notifier reads it while the event loop runs (inside every reply
// wait). A second signal ends the program at once with status 128 + its
// number.
class TInterruptWatcher : public QObject {
    Q_OBJECT
public:
    explicit TInterruptWatcher(QObject* parent = nullptr);
    ~TInterruptWatcher() override;

    // False when the pipe or the handlers could not be set up.
    bool Installed() const { return Notifier != nullptr; }

    // The line that tells the operator what the first signal does.
    static QString StoppingNote(int signalNumber);

signals:
    void Interrupted(int signalNumber);

private:
    void ReadPipe();

    QSocketNotifier* Notifier = nullptr;
};
