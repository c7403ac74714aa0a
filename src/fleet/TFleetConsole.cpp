/*
 * Shows the state of several devices on one stream. In Live mode statuses are stored and a timer
 * draws them as a block of one line per port; in Plain mode log lines go straight out. Drawn tells
 * whether a block stands above the cursor, which decides whether the cursor must first move up.
 */
#include "fleet/TFleetConsole.h"

#include "platform/Console.h"

TFleetConsole::TFleetConsole(const QStringList& ports, TMode mode, FILE* err)
    : Ports(ports), Mode(mode), Err(err)
{
    for (const QString& port : ports) {
        Statuses << QString();
        PortWidth = qMax(PortWidth, int(port.size()));
    }
    RedrawTimer.setSingleShot(true);
    RedrawTimer.setInterval(RedrawIntervalMs);
    connect(&RedrawTimer, &QTimer::timeout, this, &TFleetConsole::Redraw);
    if (Mode == Live) Redraw();
}

void TFleetConsole::Write(const QByteArray& bytes)
{
    fwrite(bytes.constData(), 1, size_t(bytes.size()), Err);
    fflush(Err);
}

void TFleetConsole::AddLine(int device, const QString& line)
{
    if (Mode != Plain || line.isEmpty()) return;
    Write((Ports.at(device) + QStringLiteral(": ") + line + QLatin1Char('\n')).toUtf8());
}

void TFleetConsole::SetStatus(int device, const QString& status)
{
    Statuses[device] = status;
    // The first change starts the 100 ms wait and later ones only replace the text, so a burst of
    // statuses costs one redraw.
    if (Mode == Live && !RedrawTimer.isActive()) RedrawTimer.start();
}

void TFleetConsole::Note(const QString& text)
{
    if (Mode == Live && Drawn) {
        // Up over the live lines, wipe them, and draw them again under the note.
        Write(QByteArrayLiteral("\x1b[") + QByteArray::number(Ports.size()) + QByteArrayLiteral("A\r\x1b[J"));
        Drawn = false;
    }
    Write((text + QLatin1Char('\n')).toUtf8());
    if (Mode == Live) Redraw();
}

void TFleetConsole::Finish()
{
    // Stopped first, so that no waiting redraw follows the last one.
    RedrawTimer.stop();
    if (Mode == Live) Redraw();
}

void TFleetConsole::Redraw()
{
    const int columns = TerminalColumns(Err);
    QByteArray bytes;
    // The cursor rests below the block: with 3 ports it goes up 3 lines. The first drawing has
    // nothing to go back over.
    if (Drawn) bytes += QByteArrayLiteral("\x1b[") + QByteArray::number(Ports.size()) + 'A';
    for (int i = 0; i < Ports.size(); ++i) {
        QString line = Ports.at(i).leftJustified(PortWidth) + QStringLiteral("  ") + Statuses.at(i);
        // A line longer than the terminal would wrap and push the others down.
        if (columns > 0 && line.size() >= columns) line.truncate(columns - 1);
        // Clearing to the line's end removes what a longer earlier status left there.
        bytes += '\r' + line.toUtf8() + QByteArrayLiteral("\x1b[K\n");
    }
    Write(bytes);
    Drawn = true;
}
