#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

// The steps a transfer counts, in English: the progress text translates them.
inline constexpr char BlocksUnit[] = QT_TRANSLATE_NOOP("TProgressState", "blocks");
inline constexpr char PagesUnit[] = QT_TRANSLATE_NOOP("TProgressState", "pages");

// Where a transfer's progress bar stands and how fast it moves, and its text:
// what the console's bar and each device's live line are drawn from. The
// procedures set the maximum one step past their last block or page.
class TProgressState {
    Q_DECLARE_TR_FUNCTIONS(TProgressState)

public:
    static constexpr qint64 RedrawIntervalMs = 100;

    // What one step is (BlocksUnit, PagesUnit) and how many bytes it carries;
    // the unit is told on as it is, and translated where it is shown.
    void Describe(const QString& unit, int bytesPerStep);
    // A transfer begins: the rate is timed from the current position on.
    void SetMaximum(int maximum);
    // Sets the position; true when it is time to show it again: the first
    // time after the maximum was set, RedrawIntervalMs after the last time,
    // and at the end.
    bool MoveTo(int position);
    int Position() const { return Current; }
    const QString& StepUnit() const { return Unit; }
    int MaximumPosition() const { return Maximum; }
    // A transfer of more than one step, begun.
    bool Showing() const { return Current > 0 && Maximum > 1; }

    // "pages  123/4096 [#-----------------------]   3%  49.5 KB/s  left 01:23",
    // the gauge gaugeWidth characters wide (none when 0).
    QString Text(int gaugeWidth) const;
    static QString ProgressText(const QString& unit, int position, int maximum, int bytesPerStep, qint64 elapsedMs,
                                int stepsInElapsed, int gaugeWidth);

private:
    QString Unit;
    int BytesPerStep = 0;
    int Maximum = 0;
    int Current = 0;
    int StartPosition = 0;   // where the timing began
    QElapsedTimer Clock;     // since the maximum was set
    qint64 LastShownMs = -1;
};
