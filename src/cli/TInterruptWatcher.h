#pragma once

#include <QObject>
#include <QSocketNotifier>

// Turns Ctrl+C (SIGINT) into a Qt signal on the main thread. The signal
// handler only writes one byte into a pipe; a socket notifier reads it while
// the event loop runs (inside every reply wait). A second Ctrl+C ends the
// program at once with status 130.
class TInterruptWatcher : public QObject {
    Q_OBJECT
public:
    explicit TInterruptWatcher(QObject* parent = nullptr);
    ~TInterruptWatcher() override;

    // False when the pipe or the handler could not be set up.
    bool Installed() const { return Notifier != nullptr; }

signals:
    void Interrupted();

private:
    void ReadPipe();

    QSocketNotifier* Notifier = nullptr;
};
