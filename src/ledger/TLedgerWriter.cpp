/*
 * Takes ledger work from the owner's thread and does it in order on one writer thread. Open() and
 * Append() post tasks to a queue guarded by Mutex, Serve() runs them, and Pending tells Finish()
 * when the last is done. A record the sink refuses goes to the fallback file, or into a warning.
 */
#include "ledger/TLedgerWriter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <future>

#include "ledger/TJsonLinesSink.h"

// The names are copied before the thread starts, because the sink then belongs to that thread.
// Thread is the last member declared, so all that Serve() uses exists by then.
TLedgerWriter::TLedgerWriter(std::unique_ptr<TLedgerSink> sink, QObject* parent)
    : QObject(parent),
      Sink(std::move(sink)),
      LedgerName(Sink->Name()),
      LedgerFile(Sink->LocalFile()),
      Fallback(Sink->FallbackFile()),
      Thread([this] { Serve(); })
{
}

TLedgerWriter::~TLedgerWriter()
{
    {
        std::lock_guard<std::mutex> lock(Mutex);
        Ending = true;
    }
    Wake.notify_all();
    Thread.join();
}

void TLedgerWriter::Serve()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(Mutex);
            Wake.wait(lock, [this] { return Ending || !Tasks.empty(); });
            // Ending alone does not break the loop: tasks still queued are run before the
            // destructor's join returns.
            if (Tasks.empty()) break;
            task = std::move(Tasks.front());
            Tasks.pop_front();
        }
        // Run without the mutex, so that Append() never waits for a slow write.
        task();
        bool drained = false;
        {
            std::lock_guard<std::mutex> lock(Mutex);
            // Pending still counts the task that just ran, so zero means nothing is queued or
            // under way.
            drained = --Pending == 0;
        }
        if (drained) emit Drained();
    }
    // A database connection ends on the thread that made it.
    Sink.reset();
}

void TLedgerWriter::Post(std::function<void()> task)
{
    {
        std::lock_guard<std::mutex> lock(Mutex);
        Tasks.push_back(std::move(task));
        ++Pending;
    }
    Wake.notify_one();
}

bool TLedgerWriter::Open(QString* error)
{
    std::promise<bool> opened;
    std::future<bool> answer = opened.get_future();
    // The task refers to this call's locals, which last because the call blocks until the answer
    // is set.
    Post([&] { opened.set_value(Sink->Open(error)); });
    return answer.get();
}

void TLedgerWriter::Append(const QJsonObject& record)
{
    Post([this, record] { WriteRecord(record); });
}

void TLedgerWriter::Stop() { Gate.Stop(); }

bool TLedgerWriter::Finish()
{
    QEventLoop loop;
    // Connected before Pending is read, so that a Drained sent between the check and the loop
    // still arrives, queued, and ends it.
    connect(this, &TLedgerWriter::Drained, &loop, &QEventLoop::quit);
    bool idle = false;
    {
        std::lock_guard<std::mutex> lock(Mutex);
        idle = Pending == 0;
    }
    if (!idle) loop.exec();
    // Warnings sent just before the last record was done.
    QCoreApplication::processEvents();
    return AllWritten;
}

void TLedgerWriter::WriteRecord(const QJsonObject& record)
{
    QString why;
    if (Sink->Write(record, Gate, &why)) return;
    // Stays false even if the fallback takes the record: Finish() reports on the ledger itself.
    AllWritten = false;
    TJsonLinesSink fallback(Fallback);
    QString fallbackWhy;
    if (fallback.Write(record, Gate, &fallbackWhy)) {
        emit Warning(QStringLiteral("talyn: cannot write to the report %1: %2; the record was kept in %3.")
                         .arg(LedgerName, why, Fallback));
        return;
    }
    emit Warning(QStringLiteral("talyn: cannot write to the report %1: %2, nor to %3: %4; the record: %5")
                     .arg(LedgerName, why, Fallback, fallbackWhy,
                          QString::fromUtf8(JsonLine(record)).trimmed()));
}
