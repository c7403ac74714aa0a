/*
 * Shows the runs of several devices through one writer, in the way the mode sets. In Live each
 * device has a line in a block that is redrawn, with changes gathered by a timer; in Plain each
 * log line is written after its port's name as it comes. A device is known by its index, shared by
 * Ports, Statuses and States.
 */
#include "fleet/TFleetConsole.h"

#include "platform/Console.h"

TFleetConsole::TFleetConsole(const QStringList& ports, TMode mode, TOutputWriter& err)
    : Ports(ports), Mode(mode), Err(err), Block(err)
{
    for (const QString& port : ports) {
        Statuses << QString();
        States.push_back(Running);
        // The longest port name sets the column width, so the statuses line up.
        PortWidth = qMax(PortWidth, int(port.size()));
    }
    RedrawTimer.setSingleShot(true);
    RedrawTimer.setInterval(RedrawIntervalMs);
    connect(&RedrawTimer, &QTimer::timeout, this, [this] { Redraw(); });
    if (Mode == Live) Redraw();
}

void TFleetConsole::AddLine(int device, const QString& line)
{
    if (Mode != Plain || line.isEmpty()) return;
    Err.Write((Ports.at(device) + QStringLiteral(": ") + line + QLatin1Char('\n')).toUtf8());
}

void TFleetConsole::SetStatus(int device, const QString& status)
{
    Statuses[device] = status;
    // A running timer is not started again: a steady flow of changes would otherwise keep putting
    // the redraw off.
    if (Mode == Live && !RedrawTimer.isActive()) RedrawTimer.start();
}

void TFleetConsole::SetFinished(int device, bool ok)
{
    States[size_t(device)] = ok ? Succeeded : Failed;
    if (Mode == Live && !RedrawTimer.isActive()) RedrawTimer.start();
}

void TFleetConsole::Note(const QString& text)
{
    if (Mode != Live) {
        Err.Write((text + QLatin1Char('\n')).toUtf8());
        return;
    }
    // The note goes where the live lines stood; they are drawn again under it.
    Block.WriteAbove(text);
    Redraw();
}

void TFleetConsole::Finish()
{
    // A pending redraw is dropped, since the draw below shows the same state.
    RedrawTimer.stop();
    // The last state of the lines shows, whatever was dropped before.
    if (Mode == Live) Redraw(TOutputWriter::Kept);
}

void TFleetConsole::Redraw(TOutputWriter::TKind kind)
{
    std::vector<TLiveLine> lines;
    for (int i = 0; i < Ports.size(); ++i) {
        const TState state = States[size_t(i)];
        lines.push_back({ Ports.at(i).leftJustified(PortWidth) + QStringLiteral("  ") + Statuses.at(i),
            state == Running      ? 0
                : state == Failed ? 1
                                  : 2,
            state == Running      ? tr("running")
                : state == Failed ? tr("failed")
                                  : tr("done") });
    }
    Block.Draw({}, lines, kind);
}
