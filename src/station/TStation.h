#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "fleet/PackageSummary.h"
#include "ledger/CommandLedger.h"
#include "station/StationFile.h"
#include "station/StationTimings.h"
#include "station/TStationRun.h"

class TOperatorView;

// What a front end asks of the station: a station file, or the package and
// the slots' patterns as the command line gives them.
struct TStationRequest {
    QString StationFile; // when given, it names the package, the ledger, the sockets and the limits
    QString Package;
    QStringList SlotPatterns;
    QString Ledger; // empty: none (a station file always has one)
    int TimeoutSeconds = TStationFile::DefaultTimeoutSeconds;
    bool SkipUnchanged = false;
    int Count = 0; // end after this many cycles; 0 = run until stopped
    qint32 Baud = 1000000;
    TStationTimings Timings; // the station's own unless a test shortens them
    TDeviceTimings DeviceTimings; // the device's own unless a test against a simulated device shortens them
};

// The station as one object that a terminal or a window drives: its settings
// (the station file, or the slots), the ledger, the package and its pin, the
// cycles and their counts. A front end configures it, opens it, starts it and
// draws what Run() tells; every cycle's record goes to the ledger, with the
// socket's label and the station's name when a station file gave them.
class TStation : public QObject {
    Q_OBJECT
public:
    // note: the station's own lines for the operator (a refused package, a
    // ledger that cannot be written, the ledger's warnings).
    explicit TStation(std::function<void(const QString&)> note, QObject* parent = nullptr);
    ~TStation() override;

    // Reads the station file or the slots' patterns; false with the usage
    // error's text (without the program's name) when they cannot be run.
    bool Configure(const TStationRequest& request, QString* usageError);
    // Opens the ledger, then reads the package once (its lines on view) and
    // checks its pin; false after a note that says why. No slot is watched
    // before this has succeeded.
    bool Open(TOperatorView& view);
    // The system's list of port names, for the patterns without a folder; before Start().
    void SetPortList(std::function<QStringList()> list);
    void Start();
    // A first stop request: the cycles end, the ledger waits for no lock.
    void Stop();
    // The operator asked to quit: the cycles end, and the records the ledger
    // has not confirmed go to its fallback file at once.
    void SetAside();
    // Waits for the ledger's records on their way; true when all reached it.
    bool FinishLedger();

    // Valid after Open().
    TStationRun& Run() { return *Cycles; }
    const TStationRun& Run() const { return *Cycles; }
    const TPackageSummary& Package() const { return *PackageRead; }
    // "ORVEX 2.15  sha256 0123456789ab"
    QString PackageLine() const;
    // What is watched, for the operator: the patterns, or the sockets.
    QString Watched() const;
    const TStationFile& File() const { return FileRead; }
    // With a station file: the sockets are labelled.
    bool FromFile() const { return !Request.StationFile.isEmpty(); }
    // The ledger and the file its records go to when it cannot take them.
    QString LedgerName() const { return Ledger.Name(); }
    QString LedgerFallback() const { return Ledger.FallbackFile(); }
    bool LedgerFellBack() const { return FellBack; }

signals:
    // Every cycle has ended: by the count, or by a stop.
    void Ended();
    // The ledger could not take a record: it went to the fallback file.
    void LedgerWarned(const QString& text);

private:
    // Empty when the package is the one pinned (or none is), else why not.
    QString PinRefusal() const;

    std::function<void(const QString&)> Note;
    TStationRequest Request;
    TStationFile FileRead;
    TStationSettings Settings;
    TCommandLedger Ledger;
    std::optional<TPackageSummary> PackageRead;
    std::unique_ptr<TStationRun> Cycles;
    bool FellBack = false;
};
