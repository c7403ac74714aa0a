#pragma once

#include <QObject>
#include <QStringList>
#include <array>

#include "cli/TProgressState.h"
#include "view/TOperatorView.h"

// The operator view of one device among several: keeps the device's whole
// log and the text of its error box, and tells as signals each line and the
// device's state for its live line: the step it is in ("Обновление медиа
// данных...") and, at most every TProgressState::RedrawIntervalMs, the
// progress of a transfer. Used on the device's thread; the signals reach the
// main thread queued.
class TDeviceLog : public QObject, public TOperatorView {
    Q_OBJECT
public:
    static constexpr int GaugeWidth = 16;

    void AddLine(const QString& line) override;
    // The log of a device run is kept whole.
    void ClearLog() override {}
    void DescribeProgress(const QString& unit, int bytesPerStep) override;
    void SetProgressMaximum(int maximum) override;
    void SetProgressPosition(int position) override;
    int ProgressPosition() const override { return Progress.Position(); }
    void ShowErrorBox(const QString& text) override { Box = text; }
    void SetCaption(const QString&) override {}
    bool CommandEnabled(int command) const override { return Enabled.at(size_t(command)); }
    void SetCommandEnabled(int command, bool enabled) override { Enabled.at(size_t(command)) = enabled; }

    const QStringList& Lines() const { return Log; }
    const QString& ErrorBox() const { return Box; }

signals:
    void LineAdded(const QString& line);
    void StatusChanged(const QString& status);
    // A transfer's position, told as often as the status: the step it is
    // in, what one step of it is ("pages"), the position and the maximum
    // (one step past the last block or page).
    void ProgressMoved(const QString& step, const QString& unit, int position, int maximum);

private:
    void TellStatus();

    QStringList Log;
    QString Box;
    QString Step;  // the last line that opened a step
    std::array<bool, 4> Enabled{false, true, true, false};
    bool InTransfer = false;  // a transfer's bar stands on the live line
    QString Unit;             // of the transfer
    int Maximum = 0;
    TProgressState Progress;
};
