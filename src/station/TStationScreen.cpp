#include "station/TStationScreen.h"

#include "station/TStationRun.h"
#include "view/ShownText.h"

namespace {

// The slots' states as words.
QString StateWord(TSlotCycle::TState state, const TCycleEnd* last)
{
    switch (state) {
    case TSlotCycle::Empty:
        return TStationScreen::tr("empty");
    case TSlotCycle::Settling:
        return TStationScreen::tr("plugged");
    case TSlotCycle::Probing:
        return TStationScreen::tr("probing");
    case TSlotCycle::Waiting:
        return TStationScreen::tr("waiting");
    case TSlotCycle::Updating:
        return TStationScreen::tr("updating");
    case TSlotCycle::Held:
        return TStationScreen::tr("held");
    case TSlotCycle::Skipped:
        return TStationScreen::tr("skipped");
    case TSlotCycle::Done:
        if (!last) break;
        // The results that delivered a device stand out.
        return last->Result == TCycleEnd::Stopped ? ShownResultWord(last->Result)
                                                  : ShownResultWord(last->Result).toUpper();
    }
    return QString();
}

QString EndText(const TCycleEnd& end)
{
    const QString word = ShownResultWord(end.Result);
    return end.Reason.isEmpty() ? word : word + QStringLiteral(": ") + end.Reason;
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
    connect(
        &run, &TStationRun::SlotAttached, this, [this](const QString& slot) { Plain(slot, tr("attached")); });
    connect(&run, &TStationRun::SlotWaiting, this,
        [this](const QString& slot) { Plain(slot, tr("waiting for the device to answer")); });
    connect(&run, &TStationRun::SlotStarted, this,
        [this](const QString& slot, const QString& port) { Plain(slot, tr("updating on %1").arg(port)); });
    connect(&run, &TStationRun::SlotFinished, this, [this](const TCycleEnd& end) { Plain(end.Slot, EndText(end)); });
    connect(
        &run, &TStationRun::SlotRemoved, this, [this](const QString& slot) { Plain(slot, tr("removed")); });
}

// A slot's name is a file's name, and may hold anything: each line shows it
// on that line alone.
void TStationScreen::Plain(const QString& slot, const QString& text)
{
    Block.WriteAbove(ShownText(Run.Label(slot) + QStringLiteral(": ") + text));
}

void TStationScreen::Note(const QString& text)
{
    Block.WriteAbove(text);
    if (Live) Redraw();
}

void TStationScreen::NotADevice(const QString& slot, const QString& what)
{
    Note(tr("%1: %2, not a device; left alone").arg(Run.Label(slot), what));
}

void TStationScreen::Changed()
{
    if (!RedrawTimer.isActive()) RedrawTimer.start();
}

QString TStationScreen::Totals(int passed, int failed, int stopped, int lastHour, int lostEvents)
{
    QString text = tr("passed %1  failed %2").arg(passed).arg(failed);
    if (stopped > 0)
        text += QStringLiteral("  ") + tr("stopped %1").arg(stopped);
    // A stopped cycle delivered no device.
    text += QStringLiteral("  ")
        + tr("%1 devices/h").arg(passed + failed > 0 ? QString::number(lastHour) : QStringLiteral("--"));
    if (lostEvents > 0)
        text += QStringLiteral("  ") + tr("events lost %1").arg(lostEvents);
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
        return text + QStringLiteral("  ") + NoAnswerYetText(cycle.Tries());
    case TSlotCycle::Done:
        return last && !last->Reason.isEmpty() ? text + QStringLiteral("  ") + last->Reason.trimmed() : text.trimmed();
    case TSlotCycle::Held:
        return text + QStringLiteral("  ") + HeldText();
    case TSlotCycle::Skipped:
        return text + QStringLiteral("  ") + cycle.SkipReason();
    case TSlotCycle::Empty:
        return last ? text + QStringLiteral("  ") + LastResultText(EndText(*last)) : text;
    default: return text;
    }
}

void TStationScreen::Redraw(TOutputWriter::TKind kind)
{
    const std::vector<const TSlotCycle*> shown = Run.Slots();
    int width = 0;
    for (const TSlotCycle* cycle : shown) width = qMax(width, int(Run.Label(cycle->Slot()).size()));
    std::vector<TLiveLine> lines;
    for (const TSlotCycle* cycle : shown) {
        const TCycleEnd* last = cycle->Last();
        const bool failed = cycle->State() == TSlotCycle::Done && last && last->Result != TCycleEnd::Passed;
        const int rank = cycle->Busy() || cycle->State() == TSlotCycle::Settling ? 0 : failed ? 1 : 2;
        lines.push_back({ShownText(Run.Label(cycle->Slot()).leftJustified(width) + QStringLiteral("  ") + SlotText(*cycle)), rank,
                         StateWord(cycle->State(), last).toLower()});
    }
    if (lines.empty())
        lines.push_back({ tr("(no device in any slot yet)"), 2, QString() });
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
    Block.WriteAbove(tr("talyn station: %1 cycles; %2").arg(Run.Finished()).arg(RunTotals()));
}
