#include "ledger/TLedgerWriter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include "ledger/TJsonLinesSink.h"

namespace {

using TClock = std::chrono::steady_clock;

QString Seconds(int ms) { return QString::number(ms / 1000.0); }

// Why a record or the opening was given up after a bound of ms.
QString NoAnswerWithin(int ms)
{
    return QCoreApplication::translate("TLedgerWriter", "it did not answer within %1 s").arg(Seconds(ms));
}

}  // namespace

// What the owner and the two threads share. The sink's thread may outlive
// the writer (a database that never answers), so it holds this, never the
// writer itself.
struct TLedgerWriter::TShared {
    struct TAside {
        QJsonObject Record;
        QString Why;
    };

    std::mutex Mutex;
    std::condition_variable Changed;
    TWaitGate Gate;  // the writer's own: the fallback file's lock waits end on a stop
    std::deque<QJsonObject> ForSink;
    std::deque<TAside> ForFallback;
    // The record the sink is writing, its gate and its bound.
    bool Writing = false;
    QJsonObject InFlight;
    std::shared_ptr<TWaitGate> InFlightGate;
    TClock::time_point Deadline;
    bool InFlightTaken = false;  // it went to the fallback file meanwhile
    bool OpenAsked = false;
    bool OpenDone = false;
    bool OpenOk = false;
    QString OpenWhy;
    bool SinkBusy = false;  // in a call to the sink
    bool Silent = false;    // a record went unanswered past its bound; no answer since
    bool Quitting = false;  // every record goes to the fallback file
    bool StopRequested = false;
    bool Ending = false;
    int Unsettled = 0;  // records neither confirmed by the ledger nor kept in the fallback file
    bool AllWritten = true;
    QStringList Warnings;  // for the keeper to tell
    bool OpenToTell = false;
    bool DrainToTell = false;
};

// The sink's thread: opens the ledger and writes the records one at a time.
// Only the keeper decides that a record took too long.
void TLedgerWriter::ServeSink(std::shared_ptr<TShared> shared, std::unique_ptr<TLedgerSink> sink, TLedgerBounds bounds,
                              QString name, QString fallback)
{
    TShared& s = *shared;
    std::unique_lock<std::mutex> lock(s.Mutex);
    for (;;) {
        s.Changed.wait(lock, [&] {
            return s.Ending || (s.OpenAsked && !s.OpenDone) || (!s.ForSink.empty() && !s.Silent && !s.Quitting);
        });
        if (s.Ending) break;
        s.SinkBusy = true;
        if (s.OpenAsked && !s.OpenDone) {
            lock.unlock();
            QString why;
            const bool ok = sink->Open(&why);
            lock.lock();
            s.SinkBusy = false;
            s.OpenDone = true;
            s.OpenOk = ok;
            s.OpenWhy = why;
            s.OpenToTell = true;
            s.Changed.notify_all();
            continue;
        }
        const QJsonObject record = s.ForSink.front();
        s.ForSink.pop_front();
        const auto gate = std::make_shared<TWaitGate>();
        if (s.StopRequested) gate->Stop();
        s.InFlight = record;
        s.InFlightGate = gate;
        s.Deadline = TClock::now() + std::chrono::milliseconds(bounds.WriteMs + bounds.OwnReasonMs);
        s.InFlightTaken = false;
        s.Writing = true;
        s.Changed.notify_all();
        lock.unlock();
        QString why;
        const bool ok = sink->Write(record, *gate, &why);
        lock.lock();
        s.SinkBusy = false;
        s.Writing = false;
        s.InFlightGate.reset();
        if (s.InFlightTaken) {
            if (ok)
                s.Warnings << QCoreApplication::translate("TLedgerWriter",
                    "talyn: the report %1 took a record late, after it was kept in %2; "
                    "that record is in both.")
                                  .arg(name, fallback);
            if (s.Silent) {
                s.Silent = false;
                if (!s.Quitting)
                    s.Warnings << QCoreApplication::translate(
                        "TLedgerWriter", "talyn: the report %1 answers again; the next records go to it.")
                                      .arg(name);
            }
        } else if (ok) {
            if (--s.Unsettled == 0) s.DrainToTell = true;
        } else {
            s.ForFallback.push_back({record, why});
        }
        s.Changed.notify_all();
    }
    lock.unlock();
    // A database connection ends on the thread that made it.
    sink.reset();
}

TLedgerWriter::TLedgerWriter(std::unique_ptr<TLedgerSink> sink, TLedgerBounds bounds, QObject* parent)
    : QObject(parent),
      Shared(std::make_shared<TShared>()),
      Bounds(bounds),
      LedgerName(sink->Name()),
      LedgerFile(sink->LocalFile()),
      Fallback(sink->FallbackFile()),
      SinkThread(ServeSink, Shared, std::move(sink), bounds, LedgerName, Fallback),
      KeepThread([this] { Keep(); })
{
}

TLedgerWriter::~TLedgerWriter()
{
    SetAside();
    {
        std::lock_guard<std::mutex> lock(Shared->Mutex);
        Shared->Ending = true;
    }
    Shared->Changed.notify_all();
    KeepThread.join();
    bool busy = false;
    {
        std::lock_guard<std::mutex> lock(Shared->Mutex);
        busy = Shared->SinkBusy;
    }
    // A call that the ledger never answers would hold the program forever;
    // every record is in the fallback file by now.
    if (busy)
        SinkThread.detach();
    else
        SinkThread.join();
}

bool TLedgerWriter::Open(QString* error)
{
    TShared& s = *Shared;
    QEventLoop loop;
    connect(this, &TLedgerWriter::Opened, &loop, &QEventLoop::quit);
    connect(this, &TLedgerWriter::StopAsked, &loop, &QEventLoop::quit);
    QTimer bound;
    bound.setSingleShot(true);
    connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    bool waiting = false;
    {
        std::lock_guard<std::mutex> lock(s.Mutex);
        s.OpenAsked = true;
        waiting = !s.StopRequested;
    }
    s.Changed.notify_all();
    bound.start(Bounds.OpenMs);
    if (waiting) loop.exec();
    std::lock_guard<std::mutex> lock(s.Mutex);
    if (s.OpenDone) {
        *error = s.OpenWhy;
        return s.OpenOk;
    }
    *error = s.StopRequested
        ? QCoreApplication::translate("TLedgerWriter", "the stop was asked before it answered")
        : NoAnswerWithin(Bounds.OpenMs);
    return false;
}

void TLedgerWriter::Append(const QJsonObject& record)
{
    {
        std::lock_guard<std::mutex> lock(Shared->Mutex);
        ++Shared->Unsettled;
        Shared->ForSink.push_back(record);
    }
    Shared->Changed.notify_all();
}

void TLedgerWriter::Stop()
{
    {
        std::lock_guard<std::mutex> lock(Shared->Mutex);
        Shared->StopRequested = true;
        if (Shared->InFlightGate) Shared->InFlightGate->Stop();
    }
    Shared->Gate.Stop();
    Shared->Changed.notify_all();
    emit StopAsked();
}

void TLedgerWriter::SetAside()
{
    {
        std::lock_guard<std::mutex> lock(Shared->Mutex);
        Shared->Quitting = true;
    }
    Stop();
}

bool TLedgerWriter::Finish()
{
    QEventLoop loop;
    connect(this, &TLedgerWriter::Drained, &loop, &QEventLoop::quit);
    bool idle = false;
    {
        std::lock_guard<std::mutex> lock(Shared->Mutex);
        idle = Shared->Unsettled == 0;
    }
    if (!idle) loop.exec();
    // Warnings sent just before the last record was done.
    QCoreApplication::processEvents();
    std::lock_guard<std::mutex> lock(Shared->Mutex);
    return Shared->AllWritten;
}

// The keeper's thread: takes a record back from a ledger that kept it past
// its bound, writes every record set aside into the fallback file, and tells
// the owner.
void TLedgerWriter::Keep()
{
    TShared& s = *Shared;
    const QString silentWhy
        = QCoreApplication::translate("TLedgerWriter", "it has not answered since an earlier record");
    const QString quitWhy = QCoreApplication::translate(
        "TLedgerWriter", "the program was asked to quit before the record was written");
    std::unique_lock<std::mutex> lock(s.Mutex);
    for (;;) {
        if (s.Writing && !s.InFlightTaken && (s.Quitting || TClock::now() >= s.Deadline)) {
            s.InFlightTaken = true;
            s.InFlightGate->Withdraw();
            s.ForFallback.push_back({ s.InFlight, s.Quitting ? quitWhy : NoAnswerWithin(Bounds.WriteMs) });
            if (!s.Quitting) s.Silent = true;
        }
        if (s.Silent || s.Quitting)
            for (; !s.ForSink.empty(); s.ForSink.pop_front())
                s.ForFallback.push_back({s.ForSink.front(), s.Quitting ? quitWhy : silentWhy});
        if (s.OpenToTell) {
            s.OpenToTell = false;
            lock.unlock();
            emit Opened();
            lock.lock();
            continue;
        }
        if (!s.Warnings.isEmpty()) {
            const QStringList warnings = std::exchange(s.Warnings, {});
            lock.unlock();
            for (const QString& warning : warnings) emit Warning(warning);
            lock.lock();
            continue;
        }
        if (!s.ForFallback.empty()) {
            const TShared::TAside aside = std::move(s.ForFallback.front());
            s.ForFallback.pop_front();
            s.AllWritten = false;
            lock.unlock();
            KeepAside(aside.Record, aside.Why);
            lock.lock();
            if (--s.Unsettled == 0) s.DrainToTell = true;
            continue;
        }
        if (s.DrainToTell) {
            s.DrainToTell = false;
            lock.unlock();
            emit Drained();
            lock.lock();
            continue;
        }
        if (s.Ending) break;
        if (s.Writing && !s.InFlightTaken)
            s.Changed.wait_until(lock, s.Deadline);
        else
            s.Changed.wait(lock);
    }
}

void TLedgerWriter::KeepAside(const QJsonObject& record, const QString& why)
{
    TJsonLinesSink fallback(Fallback);
    QString fallbackWhy;
    if (fallback.Write(record, Shared->Gate, &fallbackWhy)) {
        emit Warning(QCoreApplication::translate(
            "TLedgerWriter", "talyn: cannot write to the report %1: %2; the record was kept in %3.")
                         .arg(LedgerName, why, Fallback));
        return;
    }
    emit Warning(
        QCoreApplication::translate(
            "TLedgerWriter", "talyn: cannot write to the report %1: %2, nor to %3: %4; the record: %5")
            .arg(LedgerName, why, Fallback, fallbackWhy, QString::fromUtf8(JsonLine(record)).trimmed()));
}
