#pragma once

#include <QElapsedTimer>
#include <QFrame>
#include <QStringList>

#include "station/TSlotCycle.h"

class QLabel;
class QProgressBar;

// One socket of the station window: its label large, the state's word (never
// its colour alone), the step with a bar, its percent and the time left while
// the device is flashed, the reason of a failure, and the device's version and
// date with the cycle's time once it has ended. A failed tile opens the
// device's log when clicked.
class TStationTile : public QFrame {
    Q_OBJECT
public:
    // The words of the states, as the tile shows them.
    static QString EmptyWord() { return tr("EMPTY"); }
    static QString WaitingWord() { return tr("WAITING FOR THE DEVICE"); }
    static QString FlashingWord() { return tr("FLASHING"); }
    static QString PassedWord() { return ShownResultWord(TCycleEnd::Passed).toUpper(); }
    static QString FailedWord() { return ShownResultWord(TCycleEnd::Failed).toUpper(); }
    static QString StoppedWord() { return ShownResultWord(TCycleEnd::Stopped).toUpper(); }
    static QString LeftAloneWord() { return tr("LEFT ALONE"); }

    TStationTile(const QString& label, QWidget* parent = nullptr);

    // Draws the slot's cycle as it is now.
    void Show(const TSlotCycle& cycle);
    // A transfer moved: the step, the bar, the percent and the time left.
    void Progress(const QString& step, const QString& unit, int position, int maximum);

    QString Label() const;
    QString StateText() const;
    QString Detail() const;
    QString Facts() const;
    int Percent() const;
    bool ShowsFailure() const { return Failed; }
    const QStringList& Log() const { return FailedLog; }

signals:
    // A failed tile was clicked: the device's log.
    void LogAsked(const QString& label, const QStringList& log);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetLook(const QString& word, const QString& colour);
    void ShowEnd(const TCycleEnd& end);

    QLabel* LabelText;
    QLabel* State;
    QLabel* DetailText;
    QLabel* FactsText;
    QProgressBar* Bar;
    QElapsedTimer TransferClock; // since the transfer's first step
    QString TransferStep;
    QString Colour; // the look now: a new style sheet only when it changes
    int TransferStart = 0;
    bool Failed = false;
    QStringList FailedLog;
};
