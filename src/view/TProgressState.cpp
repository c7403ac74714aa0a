/*
 * Keeps a transfer's position and timing and words them as one progress line. Describe and
 * SetMaximum prepare a transfer, MoveTo advances it and limits how often the caller redraws, and
 * Text hands the state to the static ProgressText, which works from its arguments alone.
 */
#include "view/TProgressState.h"

#include <QtGlobal>

void TProgressState::Describe(const QString& unit, int bytesPerStep)
{
    Unit = unit;
    BytesPerStep = bytesPerStep;
}

void TProgressState::SetMaximum(int maximum)
{
    Maximum = maximum;
    StartPosition = Current;
    Clock.start();
    LastShownMs = -1;
}

bool TProgressState::MoveTo(int position)
{
    Current = position;
    const qint64 now = Clock.isValid() ? Clock.elapsed() : 0;
    // The last real step is Maximum - 1, so the limit on redrawing never hides the finished bar.
    const bool atEnd = position >= Maximum - 1;
    if (LastShownMs >= 0 && now - LastShownMs < RedrawIntervalMs && !atEnd) return false;
    LastShownMs = now;
    return true;
}

QString TProgressState::Text(int gaugeWidth) const
{
    const qint64 elapsed = Clock.isValid() ? Clock.elapsed() : 0;
    return ProgressText(Unit, Current, Maximum, BytesPerStep, elapsed, Current - StartPosition, gaugeWidth);
}

QString TProgressState::ProgressText(const QString& unit, int position, int maximum, int bytesPerStep, qint64 elapsedMs,
                                     int stepsInElapsed, int gaugeWidth)
{
    // The maximum stands one step past the last block or page.
    const int total = qMax(1, maximum - 1);
    // The total is at least 1, which keeps the divisions below defined even for a maximum of 0.
    const int done = qBound(0, position, total);
    // Widened to 64 bits, as done * 100 can pass the range of int.
    const int percent = int(qint64(done) * 100 / total);
    const int filled = int(qint64(done) * gaugeWidth / total);
    const int digits = QString::number(total).size();

    QString text;
    if (!unit.isEmpty())
        text += tr(unit.toUtf8().constData()) + QLatin1Char(' ');
    text += QStringLiteral("%1/%2 ").arg(done, digits).arg(total);
    if (gaugeWidth > 0)
        text += QLatin1Char('[') + QString(filled, QLatin1Char('#')) + QString(gaugeWidth - filled, QLatin1Char('-')) +
                QStringLiteral("] ");
    text += QStringLiteral("%1%").arg(percent, 3);
    if (elapsedMs > 0 && stepsInElapsed > 0) {
        if (bytesPerStep > 0) {
            const double kbPerSecond = double(stepsInElapsed) * bytesPerStep * 1000.0 / double(elapsedMs) / 1024.0;
            text += tr("  %1 KB/s").arg(kbPerSecond, 0, 'f', 1);
        }
        // Rounded up to whole seconds: 30 steps in 1000 ms with 50 left give 1666 ms, shown as
        // 00:02.
        const qint64 leftSeconds = (qint64(total - done) * elapsedMs / stepsInElapsed + 999) / 1000;
        text += tr("  left %1:%2")
                    .arg(leftSeconds / 60, 2, 10, QLatin1Char('0'))
                    .arg(leftSeconds % 60, 2, 10, QLatin1Char('0'));
    } else {
        text += tr("  left --:--");
    }
    return text;
}
