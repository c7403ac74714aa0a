/*
 * Writes what happens in a TStationRun as lines of JSON. The constructor connects the run's
 * signals; attached, started, finished and removed events go straight to Write(), while progress
 * passes through a throttle kept per slot. A finished cycle discards the progress still held for
 * its slot, so nothing older follows its end. Trouble with the output reaches the operator through
 * Warn(), which speaks once. Finish() belongs at the end, when the writer's losses can be counted.
 */
#include "station/TStationEvents.h"

#include <QDateTime>
#include <QJsonDocument>

#include "station/TStationRun.h"

namespace {

// Shared by the Refused signal and by Finish(), so the operator reads the same words whichever
// notices first.
QString RefusedText(const QString& why)
{
    return TStationEvents::tr("talyn: cannot write the events: %1; the events from here on are lost.")
        .arg(why);
}

} // namespace

TStationEvents::TStationEvents(TStationRun& run, TOutputWriter& out, std::function<void(const QString&)> warn)
    : Run(run)
    , Out(out)
    , WarnOperator(std::move(warn))
{
    // The text gets its figure from BoundBytes: 4 << 20 bytes, shifted back by 20, reads as 4 MiB.
    // The writer itself is not asked for its bound.
    connect(&Out, &TOutputWriter::Overflowed, this, [this] {
        Warn(tr("talyn: the events are not being read; those past %1 MiB waiting are lost, "
                "and counted in the totals.")
                 .arg(BoundBytes >> 20));
    });
    connect(&Out, &TOutputWriter::Refused, this, [this](const QString& why) { Warn(RefusedText(why)); });
    connect(&run, &TStationRun::SlotAttached, this, [this](const QString& slot) { Write(slot, QStringLiteral("attached")); });
    connect(&run, &TStationRun::SlotStarted, this, [this](const QString& slot, const QString& port) {
        Write(slot, QStringLiteral("started"), {{QStringLiteral("port"), port}});
    });
    connect(&run, &TStationRun::SlotProgress, this,
            [this](const QString& slot, const QString& step, const QString& unit, int position, int maximum) {
                // The maximum stands one step past the last block or page.
                const int total = qMax(1, maximum - 1);
                // With maximum 201 the total is 200; position 199 gives 99 percent, as the
                // division rounds down, and 201 is cut to 200 and gives 100. A maximum of 0 gives
                // a total of 1, so there is no division by zero. The product is taken in qint64
                // because done * 100 leaves the range of int above 21474836.
                const int done = qBound(0, position, total);
                Progress(slot, {{QStringLiteral("step"), step},
                                {QStringLiteral("unit"), unit},
                                {QStringLiteral("done"), done},
                                {QStringLiteral("total"), total},
                                {QStringLiteral("percent"), int(qint64(done) * 100 / total)}});
            });
    connect(&run, &TStationRun::SlotFinished, this, &TStationEvents::Finished);
    connect(&run, &TStationRun::SlotRemoved, this, [this](const QString& slot) { Write(slot, QStringLiteral("removed")); });
}

TStationEvents::~TStationEvents() = default;

void TStationEvents::Warn(const QString& text)
{
    // One flag serves all causes, so the first warning silences the later ones, whatever their
    // reason.
    if (Warned) return;
    Warned = true;
    WarnOperator(text);
}

void TStationEvents::Finish()
{
    // Comes first because the refusal and the count of lost events are final only after the writer
    // has finished.
    Out.Finish();
    // A refusal seen at the very end is told before the loss it caused.
    const QString refusal = Out.Refusal();
    if (!refusal.isEmpty()) Warn(RefusedText(refusal));
    if (Out.Lost() > 0)
        Warn(tr("talyn: %1 events could not be written before the end; they are lost.").arg(Out.Lost()));
}

void TStationEvents::Write(const QString& slot, const QString& event, QJsonObject fields)
{
    // insert() replaces a key that is already there, so these common fields win over the caller's.
    // QJsonObject keeps its keys sorted, so the order of these calls does not show in the output.
    fields.insert(QStringLiteral("schema"), Schema);
    fields.insert(QStringLiteral("event"), event);
    // This is the time of writing; a progress event that was held back carries the moment it is
    // sent, not the moment the position was reached.
    fields.insert(QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    fields.insert(QStringLiteral("slot"), slot);
    if (Run.Labelled())
        fields.insert(QStringLiteral("socket"), Run.Label(slot));
    // Compact JSON escapes line breaks inside strings, so the added '\n' is the one that ends the
    // event.
    Out.Write(QJsonDocument(fields).toJson(QJsonDocument::Compact) + '\n');
}

TStationEvents::TThrottle& TStationEvents::ThrottleOf(const QString& slot)
{
    std::unique_ptr<TThrottle>& throttle = Throttles[slot];
    if (!throttle) {
        throttle = std::make_unique<TThrottle>();
        throttle->Timer.setSingleShot(true);
        // A coarse timer may fire a little early; the quarter second is a promise.
        throttle->Timer.setTimerType(Qt::PreciseTimer);
        // The raw pointer can be captured because the timer that calls the lambda is a member of
        // the same object and goes with it.
        TThrottle* own = throttle.get();
        connect(&own->Timer, &QTimer::timeout, this, [this, own, slot] {
            Write(slot, QStringLiteral("progress"), own->Pending);
            own->Pending = QJsonObject();
            own->LastSent.start();
        });
    }
    return *throttle;
}

void TStationEvents::Progress(const QString& slot, const QJsonObject& fields)
{
    TThrottle& throttle = ThrottleOf(slot);
    // A slot that has sent nothing yet counts as having waited the full interval, so its first
    // progress goes out at once.
    const qint64 since = throttle.LastSent.isValid() ? throttle.LastSent.elapsed() : ProgressIntervalMs;
    // An active timer means an event is still held, even if the interval has passed because the
    // timer is late. Writing directly then would let the older event follow the newer one.
    if (since >= ProgressIntervalMs && !throttle.Timer.isActive()) {
        Write(slot, QStringLiteral("progress"), fields);
        throttle.LastSent.start();
        return;
    }
    // Held back until a quarter of a second has passed since the last one.
    throttle.Pending = fields;
    // After an event at 0 ms, one at 100 ms starts the timer for 150 ms. One at 180 ms just
    // replaces Pending, and at 250 ms that latest one is written.
    if (!throttle.Timer.isActive()) throttle.Timer.start(int(ProgressIntervalMs - since));
}

void TStationEvents::Finished(const TCycleEnd& end)
{
    // A progress event held back is older than the end.
    TThrottle& throttle = ThrottleOf(end.Slot);
    // LastSent is left alone, so the slot's next cycle still keeps the interval from the last
    // progress written.
    throttle.Timer.stop();
    throttle.Pending = QJsonObject();
    Write(end.Slot, QStringLiteral("finished"),
        { { QStringLiteral("result"), ResultWord(end.Result) },
            { QStringLiteral("failure"),
                end.RecordedReason.isEmpty() ? QJsonValue() : QJsonValue(end.RecordedReason) },
            { QStringLiteral("port"), end.Outcome.Port } });
}
