#pragma once

#include <QJsonObject>
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "ledger/TLedgerSink.h"
#include "ledger/TWaitGate.h"

// Writes the records of device runs into a ledger on a thread of its own, so
// that a slow, locked or unreachable ledger never holds up the devices, their
// live lines or a stop request. A record that cannot be written goes whole to
// the sink's fallback JSON Lines file, and a warning names that file; should
// that fail too, the warning carries the record itself.
class TLedgerWriter : public QObject {
    Q_OBJECT
public:
    explicit TLedgerWriter(std::unique_ptr<TLedgerSink> sink, QObject* parent = nullptr);
    ~TLedgerWriter() override;

    const QString& Name() const { return LedgerName; }
    const QString& LocalFile() const { return LedgerFile; }

    // Opens the ledger on the writer's thread and waits for the answer; done
    // before any device is touched. False with the reason.
    bool Open(QString* error);
    // Queues a record; returns at once.
    void Append(const QJsonObject& record);
    // Waits no longer for other writers: the record being written, and every
    // later one that would have to wait, goes to the fallback file at once.
    void Stop();
    // Runs the calling thread's event loop until every queued record has
    // been written or set aside. True when every record reached the ledger.
    bool Finish();

signals:
    // From the writer's thread; reaches the owner's thread queued.
    void Warning(const QString& text);
    void Drained();

private:
    void Serve();
    void Post(std::function<void()> task);
    void WriteRecord(const QJsonObject& record);

    std::unique_ptr<TLedgerSink> Sink;  // used on the writer's thread only
    const QString LedgerName;
    const QString LedgerFile;
    const QString Fallback;
    TWaitGate Gate;
    std::mutex Mutex;
    std::condition_variable Wake;
    std::deque<std::function<void()>> Tasks;
    int Pending = 0;  // tasks queued or running
    bool Ending = false;
    std::atomic<bool> AllWritten{true};
    std::thread Thread;
};
