#include "station/TStationScreen.h"

#include "station/TStationRun.h"
#include "view/ShownText.h"

namespace {

// The slots' states as words.
QString StateWord(TSlotCycle::TState state, const TCycleEnd* last)
{
    switch (state) {
    case TSlotCycle::Empty: return QStringLiteral("empty");
    case TSlotCycle::Settling: return QStringLiteral("plugged");
    case TSlotCycle::Probing: return QStringLiteral("probing");
    case TSlotCycle::Waiting: return QStringLiteral("waiting");
    case TSlotCycle::Updating: return QStringLiteral("updating");
    case TSlotCycle::Held: return QStringLiteral("held");
    case TSlotCycle::Skipped:
        return QStringLiteral("skipped");
    case TSlotCycle::Done:
        if (!last) break;
        return last->Result == TCycleEnd::Passed ? QStringLiteral("PASSED")
               : last->Result == TCycleEnd::Failed ? QStringLiteral("FAILED")
                                                  : QStringLiteral("stopped");
    }
    return QString();
}

QString EndText(const TCycleEnd& end)
{
    return end.Reason.isEmpty() ? ResultWord(end.Result) : ResultWord(end.Result) + QStringLiteral(": ") + end.Reason;
}

}  // namespace

TStationScreen::TStationScreen(TStationRun& run, const QString& packageLine, TOutputWriter& output, bool live,
                               const TOutputWriter* events)
    : Run(run), Events(events), PackageLine(packageLine), Live(live), Block(output)
{
    connect(&run, &TStationRun::SlotNotADevice, this, &TStationScreen::NotADevice);
    if (Live) {
        RedrawTimer.setSingleShot(true);
        RedrawTimer.setInterval(RedrawIntervalMs);
        connect(&RedrawTimer, &QTimer::timeout, this, [this] { Redraw(); });
        connect(&Tick, &QTimer::timeout, this, [this] { Redraw(); });
        Tick.start(TickMs);
        connect(&run, &TStationRun::Changed, this, &TStationScreen::Changed);
        connect(&run, &TStationRun::SlotStatus, this, &TStationScreen::Changed);
        Redraw();
        return;
    }
    connect(&run, &TStationRun::SlotLeftAlone, this, &TStationScreen::Plain);
    connect(&run, &TStationRun::SlotAttached, this, [this](const QString& slot) { Plain(slot, QStringLiteral("attached")); });
    connect(&run, &TStationRun::SlotWaiting, this,
            [this](const QString& slot) { Plain(slot, QStringLiteral("waiting for the device to answer")); });
    connect(&run, &TStationRun::SlotStarted, this, [this](const QString& slot, const QString& port) {
        Plain(slot, QStringLiteral("updating on %1").arg(port));
    });
    connect(&run, &TStationRun::SlotFinished, this, [this](const TCycleEnd& end) { Plain(end.Slot, EndText(end)); });
    connect(&run, &TStationRun::SlotRemoved, this, [this](const QString& slot) { Plain(slot, QStringLiteral("removed")); });
}

// A slot's name is a file's name, and may hold anything: each line shows it
// on that line alone.
void TStationScreen::Plain(const QString& slot, const QString& text)
{
    Block.WriteAbove(ShownText(slot + QStringLiteral(": ") + text));
}

void TStationScreen::Note(const QString& text)
{
    Block.WriteAbove(text);
    if (Live) Redraw();
}

void TStationScreen::NotADevice(const QString& slot, const QString& what)
{
    Note(QStringLiteral("%1: %2, not a device; left alone").arg(slot, what));
}

void TStationScreen::Changed()
{
    if (!RedrawTimer.isActive()) RedrawTimer.start();
}

QString TStationScreen::Totals(int passed, int failed, int stopped, int lastHour, int lostEvents)
{
    QString text = QStringLiteral("passed %1  failed %2").arg(passed).arg(failed);
    if (stopped > 0) text += QStringLiteral("  stopped %1").arg(stopped);
    // A stopped cycle delivered no device.
    if (passed + failed > 0)
        text += QStringLiteral("  %1 devices/h").arg(lastHour);
    else
        text += QStringLiteral("  -- devices/h");
    if (lostEvents > 0) text += QStringLiteral("  events lost %1").arg(lostEvents);
    return text;
}

QString TStationScreen::RunTotals() const
{
    return Totals(Run.Passed(), Run.Failed(), Run.Stopped(), Run.DevicesLastHour(), Events ? Events->Lost() : 0);
}

QString TStationScreen::SlotText(const TSlotCycle& cycle)
{
    const TCycleEnd* last = cycle.Last();
    QString text = StateWord(cycle.State(), last).leftJustified(8);
    switch (cycle.State()) {
    case TSlotCycle::Updating: return text + QStringLiteral("  ") + cycle.Status();
    case TSlotCycle::Waiting:
        return text + QStringLiteral("  no answer yet (asked %1 times)").arg(cycle.Tries());
    case TSlotCycle::Done:
        return last && !last->Reason.isEmpty() ? text + QStringLiteral("  ") + last->Reason.trimmed() : text.trimmed();
    case TSlotCycle::Held: return text + QStringLiteral("  not started: the station is ending");
    case TSlotCycle::Skipped:
        return text + QStringLiteral("  ") + cycle.SkipReason();
    case TSlotCycle::Empty:
        return last ? text + QStringLiteral("  last: ") + EndText(*last) : text;
    default: return text;
    }
}

void TStationScreen::Redraw(TOutputWriter::TKind kind)
{
    const std::vector<const TSlotCycle*> shown = Run.Slots();
    int width = 0;
    for (const TSlotCycle* cycle : shown) width = qMax(width, int(cycle->Slot().size()));
    std::vector<TLiveLine> lines;
    for (const TSlotCycle* cycle : shown) {
        const TCycleEnd* last = cycle->Last();
        const bool failed = cycle->State() == TSlotCycle::Done && last && last->Result != TCycleEnd::Passed;
        const int rank = cycle->Busy() || cycle->State() == TSlotCycle::Settling ? 0 : failed ? 1 : 2;
        lines.push_back(
            { ShownText(cycle->Slot().leftJustified(width) + QStringLiteral("  ") + SlotText(*cycle)), rank,
                StateWord(cycle->State(), last).toLower() });
    }
    if (lines.empty()) lines.push_back({QStringLiteral("(no device in any slot yet)"), 2, QString()});
    Block.Draw({PackageLine + QStringLiteral("  ") + RunTotals()}, lines, kind);
}

void TStationScreen::Finish()
{
    RedrawTimer.stop();
    Tick.stop();
    if (Live) {
        // The last picture shows, whatever was dropped before it.
        Redraw(TOutputWriter::Kept);
        Block.Leave();
    }
    Block.WriteAbove(QStringLiteral("talyn station: %1 cycles; %2").arg(Run.Finished()).arg(RunTotals()));
}
