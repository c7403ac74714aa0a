#include "cli/TConsoleView.h"

#include "update/FailureLines.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// The bar is redrawn at most this often, and when it reaches its end.
constexpr qint64 RedrawIntervalMs = 100;
constexpr int GaugeWidth = 24;

// Columns of the terminal behind the stream, or 0 when unknown.
int TerminalColumns(FILE* stream)
{
    winsize size = {};
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

}  // namespace

TConsoleView::TConsoleView(FILE* out, FILE* err, bool showBar) : Out(out), Err(err), BarAllowed(showBar) {}

TConsoleView::TConsoleView() : TConsoleView(stdout, stderr, isatty(fileno(stderr)) == 1) {}

void TConsoleView::WriteLine(FILE* stream, const QString& text)
{
    ClearBar();
    const QByteArray bytes = text.toUtf8();
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    fputc('\n', stream);
    fflush(stream);
}

void TConsoleView::AddLine(const QString& line)
{
    if (!line.isEmpty()) LastLine = line;
    if (Level != Quiet) {
        WriteLine(Out, line);
    } else if (IsFailureLine(line)) {
        // Quiet still tells why a run failed.
        WriteLine(Out, line);
        LastPrinted = line;
    }
}

void TConsoleView::ShowErrorBox(const QString& text)
{
    QString lines = text;
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    WriteLine(Err, lines);
}

void TConsoleView::Note(const QString& text) { WriteLine(Err, text); }

void TConsoleView::Finish()
{
    ClearBar();
    if (Level == Quiet && !LastLine.isEmpty() && LastLine != LastPrinted) WriteLine(Out, LastLine);
}

void TConsoleView::DescribeProgress(const QString& unit, int bytesPerStep)
{
    Unit = unit;
    BytesPerStep = bytesPerStep;
}

void TConsoleView::SetProgressMaximum(int maximum)
{
    Maximum = maximum;
    StartPosition = Position;
    Clock.start();
    LastDrawMs = -1;
}

void TConsoleView::SetProgressPosition(int position)
{
    Position = position;
    if (!BarAllowed || Level == Quiet) return;
    if (position <= 0 || Maximum <= 1) {
        ClearBar();
        return;
    }
    const qint64 now = Clock.isValid() ? Clock.elapsed() : 0;
    // The procedures set the maximum one step past their last block or page.
    const bool atEnd = position >= Maximum - 1;
    if (LastDrawMs >= 0 && now - LastDrawMs < RedrawIntervalMs && !atEnd) return;
    LastDrawMs = now;
    DrawBar();
}

QString TConsoleView::ProgressText(const QString& unit, int position, int maximum, int bytesPerStep,
                                   qint64 elapsedMs, int stepsInElapsed, int gaugeWidth)
{
    // The maximum stands one step past the last block or page.
    const int total = qMax(1, maximum - 1);
    const int done = qBound(0, position, total);
    const int percent = int(qint64(done) * 100 / total);
    const int filled = int(qint64(done) * gaugeWidth / total);
    const int digits = QString::number(total).size();

    QString text;
    if (!unit.isEmpty()) text += unit + QLatin1Char(' ');
    text += QStringLiteral("%1/%2 ").arg(done, digits).arg(total);
    if (gaugeWidth > 0)
        text += QLatin1Char('[') + QString(filled, QLatin1Char('#')) + QString(gaugeWidth - filled, QLatin1Char('-')) +
                QStringLiteral("] ");
    text += QStringLiteral("%1%").arg(percent, 3);
    if (elapsedMs > 0 && stepsInElapsed > 0) {
        if (bytesPerStep > 0) {
            const double kbPerSecond = double(stepsInElapsed) * bytesPerStep * 1000.0 / double(elapsedMs) / 1024.0;
            text += QStringLiteral("  %1 KB/s").arg(kbPerSecond, 0, 'f', 1);
        }
        const qint64 leftSeconds = (qint64(total - done) * elapsedMs / stepsInElapsed + 999) / 1000;
        text += QStringLiteral("  left %1:%2")
                    .arg(leftSeconds / 60, 2, 10, QLatin1Char('0'))
                    .arg(leftSeconds % 60, 2, 10, QLatin1Char('0'));
    } else {
        text += QStringLiteral("  left --:--");
    }
    return text;
}

void TConsoleView::DrawBar()
{
    const qint64 elapsed = Clock.isValid() ? Clock.elapsed() : 0;
    const int steps = Position - StartPosition;
    QString text = ProgressText(Unit, Position, Maximum, BytesPerStep, elapsed, steps, GaugeWidth);
    // A line longer than the terminal would wrap and never be redrawn in place.
    const int columns = TerminalColumns(Err);
    if (columns > 0 && text.size() >= columns) {
        text = ProgressText(Unit, Position, Maximum, BytesPerStep, elapsed, steps, 0);
        if (text.size() >= columns) text.truncate(columns - 1);
    }
    QByteArray bytes = "\r" + text.toUtf8();
    // Blank what is left of a longer earlier bar.
    if (text.size() < BarWidth) bytes += QByteArray(BarWidth - text.size(), ' ');
    fwrite(bytes.constData(), 1, size_t(bytes.size()), Err);
    fflush(Err);
    BarWidth = qMax(int(text.size()), 1);
}

void TConsoleView::ClearBar()
{
    if (BarWidth == 0) return;
    const QByteArray bytes = "\r" + QByteArray(BarWidth, ' ') + "\r";
    fwrite(bytes.constData(), 1, size_t(bytes.size()), Err);
    fflush(Err);
    BarWidth = 0;
}
