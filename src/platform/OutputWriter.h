#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <cstdio>
#include <memory>

// Output to a terminal, a file or a pipe that never holds the thread that
// writes it: what is written is queued, and a thread of the writer's own
// hands it to the stream in order. A terminal stopped with Ctrl+S, or a pipe
// whose reader has stopped, holds only that thread; the queue is bounded:
// - a redraw (a picture that the next one replaces) is dropped while an
//   earlier redraw still waits, so that the screen shows the latest state
//   once the output moves again;
// - anything else is kept until boundBytes wait, then turned away and counted
//   as lost (Overflowed the first time);
// - once the output refuses a write (a full disk, a pipe with no reader),
//   what waits and whatever comes after is lost too (Refused, once).
// The end waits for what is queued to be written, but never beyond its
// deadline: what the output has not taken by then is given up, so that a
// stopped output never holds the program's exit.
class TOutputWriter : public QObject {
    Q_OBJECT
public:
    enum TKind { Kept, Redraw };
    static constexpr qsizetype DefaultBoundBytes = qsizetype(1) << 20;
    // How long the end waits for each output that does not take its bytes.
    static constexpr int EndWaitMs = 500;

    explicit TOutputWriter(FILE* stream, qsizetype boundBytes = DefaultBoundBytes, QObject* parent = nullptr);
    // Ends as Finish() does, with EndWaitMs.
    ~TOutputWriter() override;
    TOutputWriter(const TOutputWriter&) = delete;
    TOutputWriter& operator=(const TOutputWriter&) = delete;

    // Queues bytes and returns at once: true when they were taken, false when
    // they were dropped (a redraw) or lost.
    bool Write(const QByteArray& bytes, TKind kind = Kept);
    // Waits until everything queued is written, the output refuses it, or the
    // deadline passes; what is left is given up (and counted as lost when
    // kept), and later writes are lost. True when everything was written.
    bool Finish(QDeadlineTimer deadline = QDeadlineTimer(EndWaitMs));

    FILE* Stream() const { return Out; }
    // Kept writes that were not written: turned away by the bound, refused
    // by the output, or given up at the end.
    int Lost() const;
    // Why the output refused a write; empty while it never did.
    QString Refusal() const;

signals:
    // The first kept write that the bound turned away.
    void Overflowed();
    // The output refused a write, with the system's reason; once.
    void Refused(const QString& why);

private:
    struct TShared;

    FILE* Out;
    std::shared_ptr<TShared> Shared;  // also held by the thread, which may outlive the writer
    qsizetype Bound;
    bool OverflowTold = false;
};
