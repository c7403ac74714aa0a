/*
 * Ties the settings, the ledger, the package and the slot cycles together for a front end.
 * Configure() gathers the settings, and Open() then opens the ledger, reads the package, checks
 * its pin and creates the TStationRun. Start() and SetPortList() need an Open() that succeeded,
 * while Stop() and SetAside() also work without one. Each finished cycle comes back as a signal
 * and is written to the ledger.
 */
#include "station/TStation.h"

#include <QFileInfo>

#include "fleet/RunPackage.h"
#include "station/StationRecord.h"
#include "view/ShownText.h"

// Note is declared ahead of Ledger and so is initialised first: it copies the function before
// Ledger takes it by move. In the other order Note could be left empty.
TStation::TStation(std::function<void(const QString&)> note, QObject* parent)
    : QObject(parent)
    , Note(note)
    , Ledger(std::move(note))
{
    Ledger.OnWarning([this](const QString& text) {
        // Set before the signal, so a handler that asks LedgerFellBack() already gets true.
        FellBack = true;
        emit LedgerWarned(text);
    });
}

// Members go in reverse order of declaration, so Cycles is destroyed while Ledger and PackageRead,
// which the SlotFinished handler uses, still exist.
TStation::~TStation() = default;

bool TStation::Configure(const TStationRequest& request, QString* usageError)
{
    Request = request;
    // Starting from fresh settings keeps the patterns of an earlier call from piling up.
    Settings = TStationSettings();
    Settings.Timings = request.Timings;
    Settings.TimeoutSeconds = request.TimeoutSeconds;
    Settings.Job.SkipUnchanged = request.SkipUnchanged;
    if (FromFile()) {
        if (!ReadStationFile(request.StationFile, &FileRead, usageError))
            return false;
        AddSockets(FileRead.Sockets, Settings);
        Settings.Presence = FileRead.Presence;
        // The file's limits replace those of the request set above; the timings, the count and the
        // baud rate still come from the request.
        Settings.TimeoutSeconds = FileRead.TimeoutSeconds;
        Settings.Job.SkipUnchanged = FileRead.SkipUnchanged;
        Request.Package = FileRead.Package;
        Request.Ledger = FileRead.Ledger;
    }
    for (const QString& text : request.SlotPatterns) {
        TSlotPattern pattern;
        if (!ParseSlotPattern(text, &pattern, usageError))
            return false;
        Settings.Patterns.push_back(pattern);
    }
    Settings.Count = request.Count;
    Settings.Job.Command = TCommand::Update;
    Settings.Job.Baud = request.Baud;
    Settings.Job.Timings = request.DeviceTimings;
    return true;
}

bool TStation::Open(TOperatorView& view)
{
    if (!Ledger.Open(Request.Ledger, Request.Package))
        return false;
    PackageRead = ReadRunPackage(Request.Package, TCommand::Update, view, Note);
    if (!PackageRead)
        return false;
    // Checked before Cycles exists, so a package that fails its pin leaves nothing that could
    // watch a slot.
    const QString refusal = PinRefusal();
    if (!refusal.isEmpty()) {
        Note(refusal);
        return false;
    }
    // TStationRun takes its settings by value, so the package has to be filled in before the run
    // is created.
    Settings.Job.Package = PackageRead->Description;
    Cycles = std::make_unique<TStationRun>(Settings);
    connect(Cycles.get(), &TStationRun::Ended, this, &TStation::Ended);
    connect(Cycles.get(), &TStationRun::SlotFinished, this, [this](const TCycleEnd& end) {
        Ledger.Add(
            CycleRecord(end, *PackageRead, FromFile() ? Cycles->Label(end.Slot) : QString(), FileRead.Name));
    });
    return true;
}

void TStation::SetPortList(std::function<QStringList()> list) { Cycles->SetPortList(std::move(list)); }

void TStation::Start() { Cycles->Start(); }

void TStation::Stop()
{
    // The cycles are told first, so the record of one that ends within this call reaches the
    // ledger before the ledger is stopped.
    if (Cycles)
        Cycles->Stop();
    Ledger.Stop();
}

void TStation::SetAside()
{
    if (Cycles)
        Cycles->Stop();
    Ledger.SetAside();
}

bool TStation::FinishLedger() { return Ledger.Finish(); }

QString TStation::PackageLine() const
{
    const TPackageSummary& package = *PackageRead;
    QString line = package.Description.Name;
    if (!package.Description.Version.isEmpty())
        line += QLatin1Char(' ') + package.Description.Version;
    // With neither a name nor a version, the package's file name stands in.
    if (line.isEmpty())
        line = QFileInfo(package.Path).fileName();
    return ShownText(line) + QStringLiteral("  sha256 ") + QString::fromLatin1(package.Sha256.left(12));
}

QString TStation::Watched() const
{
    if (!FromFile())
        return Request.SlotPatterns.join(QStringLiteral(", "));
    QStringList labels;
    for (const TSocket& socket : FileRead.Sockets)
        labels << socket.Label;
    return tr("the sockets %1 of %2").arg(labels.join(QStringLiteral(", ")), FileRead.Name);
}

QString TStation::PinRefusal() const
{
    // The whole hash is compared as exact text, upper and lower case included; an empty pin
    // accepts any package.
    const QString actual = QString::fromLatin1(PackageRead->Sha256);
    if (FileRead.PackageSha256.isEmpty() || FileRead.PackageSha256 == actual)
        return QString();
    return tr("talyn: the package %1 has SHA-256 %2, but %3 pins %4; no socket is touched.")
        .arg(PackageRead->Path, actual, FileRead.File, FileRead.PackageSha256);
}
