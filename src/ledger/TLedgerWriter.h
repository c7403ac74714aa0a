#pragma once

#include <QJsonObject>
#include <QObject>
#include <memory>
#include <thread>

#include "ledger/TLedgerSink.h"
#include "ledger/TWaitGate.h"

// How long the ledger may keep the program waiting.
struct TLedgerBounds {
    // Connecting to the ledger and making its tables, before any device is
    // touched (a database's own connect time-out is shorter).
    int OpenMs = 20000;
    // One record. Past it the record goes whole to the fallback file, and the
    // later ones follow it there until the ledger answers again.
    int WriteMs = 10000;
    // A sink's own wait of the same length (another program's lock on the
    // file, SQLite's busy wait, PostgreSQL's connect time-out) ends first and
    // gives its own reason: the record is taken back this much later.
    int OwnReasonMs = 500;
};

// Writes the records of device runs into a ledger on a thread of its own, so
// that a slow, locked, unreachable or silent ledger never holds up the
// devices, their live lines or a stop request. A record that cannot be
// written in its time goes whole to the sink's fallback JSON Lines file,
// written by a second thread, and a warning names that file; should that fail
// too, the warning carries the record itself. No record is dropped: each one
// is confirmed by the ledger, or kept in the fallback file, before Finish()
// returns.
class TLedgerWriter : public QObject {
    Q_OBJECT
public:
    explicit TLedgerWriter(std::unique_ptr<TLedgerSink> sink, TLedgerBounds bounds = {}, QObject* parent = nullptr);
    // Sets aside what is not confirmed yet. A ledger that still keeps its
    // thread waiting (a database that stopped answering) is left to it.
    ~TLedgerWriter() override;

    const QString& Name() const { return LedgerName; }
    const QString& LocalFile() const { return LedgerFile; }
    const QString& FallbackFile() const { return Fallback; }

    // Opens the ledger on the writer's thread; done before any device is
    // touched. Runs the calling thread's event loop meanwhile, so that a stop
    // request is served, and ends early on Stop(). False with the reason.
    bool Open(QString* error);
    // Queues a record; returns at once.
    void Append(const QJsonObject& record);
    // Waits no longer for other writers: the record being written, and every
    // later one that would have to wait, goes to the fallback file at once.
    void Stop();
    // Waits for the ledger no more: every record it has not confirmed, and
    // every later one, goes to the fallback file now.
    void SetAside();
    // Runs the calling thread's event loop until every record has been
    // confirmed or kept in the fallback file. True when every record reached
    // the ledger.
    bool Finish();

signals:
    // From the writer's threads; reach the owner's thread queued.
    void Warning(const QString& text);
    void Drained();
    void Opened();
    // From Stop(), so that a wait in Open() ends.
    void StopAsked();

private:
    struct TShared;
    static void ServeSink(std::shared_ptr<TShared> shared, std::unique_ptr<TLedgerSink> sink, TLedgerBounds bounds,
                          QString name, QString fallback);
    void Keep();
    void KeepAside(const QJsonObject& record, const QString& why);

    std::shared_ptr<TShared> Shared;
    const TLedgerBounds Bounds;
    const QString LedgerName;
    const QString LedgerFile;
    const QString Fallback;
    std::thread SinkThread;  // writes into the ledger, owns the sink
    std::thread KeepThread;  // watches the bound, writes the fallback file, tells the owner
};
