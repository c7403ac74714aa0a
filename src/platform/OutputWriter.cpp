/*
 * Queues output in memory and lets a detached thread write it, so that a slow output does not
 * block the caller. Write adds items to a state that the writer and the thread share; Run takes
 * them from the front and passes them to WriteToStream with Lock released. The queue, its counters
 * and its flags are guarded by Lock; Queued wakes the thread, Written wakes Finish. The destructor
 * runs Finish first and then clears OnRefused, because a thread still stuck in a write may outlive
 * the writer.
 */
#include "platform/OutputWriter.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/OutputStream.h"

struct TOutputWriter::TShared {
    struct TItem {
        QByteArray Bytes;
        TKind Kind;
    };

    std::mutex Lock;
    std::condition_variable Queued, Written;
    std::deque<TItem> Queue;
    // Counts what is in Queue, redraws included; the item being written is already taken off.
    qsizetype QueuedBytes = 0;
    // Is 0 or 1, as Write takes a redraw only at 0. A redraw being written no longer counts, so
    // one more may wait behind it.
    int RedrawsWaiting = 0;
    bool Writing = false;  // the thread holds an item the output has not taken yet
    TKind WritingKind = Kept;
    bool Ending = false;   // the thread ends once the queue is empty
    bool Closed = false;   // nothing more is written: refused, or given up at the end
    int Lost = 0;
    QString Refusal;
    std::function<void(const QString&)> OnRefused;  // cleared, under Lock, when the writer goes

    // Empties the queue, counting its kept items as lost. Under Lock.
    void GiveUp()
    {
        for (const TItem& item : Queue)
            if (item.Kind == Kept) ++Lost;
        Queue.clear();
        QueuedBytes = 0;
        RedrawsWaiting = 0;
        Closed = true;
    }

    void Run(FILE* out)
    {
        std::unique_lock<std::mutex> hold(Lock);
        for (;;) {
            Queued.wait(hold, [this] { return !Queue.empty() || Ending; });
            // Reached with an empty queue only when Ending is set, so whatever is still queued
            // goes out before the thread ends.
            if (Queue.empty()) return;
            TItem item = std::move(Queue.front());
            Queue.pop_front();
            QueuedBytes -= item.Bytes.size();
            if (item.Kind == Redraw) --RedrawsWaiting;
            Writing = true;
            WritingKind = item.Kind;
            // The write can block as long as the output does; with Lock held, Write and Finish
            // would block with it.
            hold.unlock();
            QString why;
            const bool ok = WriteToStream(out, item.Bytes.constData(), item.Bytes.size(), &why);
            hold.lock();
            Writing = false;
            // Finish may have set Closed during the write. It has then counted this item already,
            // and counting it here would double the loss.
            if (!ok && !Closed) {
                if (item.Kind == Kept) ++Lost;
                GiveUp();
                Refusal = why;
                // Called under Lock, so the destructor, which needs Lock to clear it, cannot
                // finish in the middle of the call.
                if (OnRefused) OnRefused(why);
            }
            Written.notify_all();
        }
    }
};

TOutputWriter::TOutputWriter(FILE* stream, qsizetype boundBytes, QObject* parent)
    : QObject(parent), Out(stream), Shared(std::make_shared<TShared>()), Bound(boundBytes)
{
    // Told on the writer's own thread, where its signals are emitted.
    Shared->OnRefused = [this](const QString& why) {
        // Only posted here: this runs with Lock held, and a slot called directly could deadlock by
        // calling Lost or Refusal.
        QMetaObject::invokeMethod(this, [this, why] { emit Refused(why); }, Qt::QueuedConnection);
    };
    // The thread holds its own reference, so the state stays alive until both it and the writer
    // are done.
    std::shared_ptr<TShared> shared = Shared;
    std::thread([shared, stream] { shared->Run(stream); }).detach();
}

bool TOutputWriter::Write(const QByteArray& bytes, TKind kind)
{
    bool tellOverflow = false;
    {
        std::lock_guard<std::mutex> hold(Shared->Lock);
        TShared& shared = *Shared;
        // A kept write larger than the bound still goes when nothing waits.
        const bool taken = !shared.Closed && (kind == Redraw ? shared.RedrawsWaiting == 0
                                                             : shared.QueuedBytes == 0 ||
                                                                   shared.QueuedBytes + bytes.size() <= Bound);
        // With a bound of 100 and 60 bytes waiting, a kept write of 40 is taken and one of 41 is
        // turned away.
        if (taken) {
            shared.Queue.push_back({bytes, kind});
            shared.QueuedBytes += bytes.size();
            if (kind == Redraw) ++shared.RedrawsWaiting;
            shared.Queued.notify_one();
            return true;
        }
        if (kind == Redraw) return false;
        ++shared.Lost;
        tellOverflow = !shared.Closed && !OverflowTold;
    }
    // Emitted after Lock is released, since a directly connected slot may call Write or Lost. The
    // flag is set first, so a nested Write does not signal again.
    if (tellOverflow) {
        OverflowTold = true;
        emit Overflowed();
    }
    return false;
}

bool TOutputWriter::Finish(QDeadlineTimer deadline)
{
    std::unique_lock<std::mutex> hold(Shared->Lock);
    TShared& shared = *Shared;
    // An empty queue is not enough: the thread may still be writing the last item it took.
    const auto settled = [&shared] { return shared.Closed || (shared.Queue.empty() && !shared.Writing); };
    // Waits again after a wakeup for an item that was not the last. A deadline without end has -1
    // ms remaining, which becomes waits of 1 ms.
    while (!settled() && !deadline.hasExpired())
        shared.Written.wait_for(hold, std::chrono::milliseconds(qMax<qint64>(1, deadline.remainingTime())));
    // Must be read before GiveUp, which empties the queue and sets Closed.
    const bool all = !shared.Closed && shared.Queue.empty() && !shared.Writing;
    if (!shared.Closed) {
        // What the output holds now is given up with the rest.
        if (shared.Writing && shared.WritingKind == Kept) ++shared.Lost;
        shared.GiveUp();
    }
    shared.Ending = true;
    shared.Queued.notify_all();
    return all;
}

TOutputWriter::~TOutputWriter()
{
    Finish();
    std::lock_guard<std::mutex> hold(Shared->Lock);
    Shared->OnRefused = nullptr;
}

int TOutputWriter::Lost() const
{
    std::lock_guard<std::mutex> hold(Shared->Lock);
    return Shared->Lost;
}

QString TOutputWriter::Refusal() const
{
    std::lock_guard<std::mutex> hold(Shared->Lock);
    return Shared->Refusal;
}
