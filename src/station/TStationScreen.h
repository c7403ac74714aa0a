#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "fleet/TLiveBlock.h"

class TStationRun;
class TSlotCycle;
struct TCycleEnd;

// What the operator sees of the station.
//   Live (a terminal): a header (the package's NAME and VERS, the first 12
//     hex digits of its SHA-256, passed, failed, devices in the last 60
//     minutes), then one line per slot: its state and the step, progress, rate
//     and time left, or the last result and its reason. Redrawn in place,
//     fitted to the terminal: busy and failed slots first when not all fit.
//   Plain (a file or a pipe): one line per event, prefixed with the slot.
// The station's own notes go above the live lines. Everything goes through
// the output's own writer: a terminal stopped with Ctrl+S or a pipe nobody
// reads holds no cycle, no ledger row and no stop signal; redraws are dropped
// meanwhile, and the next one taken shows the state.
class TStationScreen : public QObject {
    Q_OBJECT
public:
    static constexpr int RedrawIntervalMs = 100;
    static constexpr int TickMs = 1000;  // the rate, and the terminal's size, asked again

    // packageLine: "NAME VERS  sha256 0123456789ab". events: the writer of
    // the events, whose losses the totals count; null without events.
    TStationScreen(TStationRun& run, const QString& packageLine, TOutputWriter& output, bool live,
                   const TOutputWriter* events = nullptr);

    void Note(const QString& text);
    // The last picture, then the totals.
    void Finish();

    // "passed 3  failed 1  120 devices/h": the devices that passed or failed
    // in the last 60 minutes ("--" before the first); then "  events lost 5"
    // when some were.
    static QString Totals(int passed, int failed, int stopped, int lastHour, int lostEvents = 0);
    // A slot's line: state and detail.
    static QString SlotText(const TSlotCycle& cycle);

private:
    void Plain(const QString& slot, const QString& text);
    void NotADevice(const QString& slot, const QString& what);
    void Changed();
    void Redraw(TOutputWriter::TKind kind = TOutputWriter::Redraw);
    QString RunTotals() const;

    TStationRun& Run;
    const TOutputWriter* Events;
    QString PackageLine;
    bool Live;
    TLiveBlock Block;
    QTimer RedrawTimer, Tick;
};
