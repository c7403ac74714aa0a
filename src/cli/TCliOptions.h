#pragma once

#include <QString>
#include <QStringList>

#include "cli/TConsoleView.h"
#include "ledger/ShiftReport.h"
#include "update/CommandTable.h"

// The commands of talyn: one that runs on devices, or one of its own.
enum class TTalynCommand { None, Device, Check, Ports, Doctor, History, Station };

// What the command line asked for.
struct TCliOptions {
    TTalynCommand Command = TTalynCommand::None;  // None with --help/--version
    TCommand DeviceCommand = TCommand::Info;  // with Command Device: update, firmware, info, verify
    QString Package;     // update, firmware, verify, check
    QStringList Ports;   // --port, repeatable: those ports only; empty = search the system's ports
    bool AllPorts = false;  // --all: every port where a device answers
    QString ReportPath;  // --report: the ledger each device run is written to (history: read from)
    QString SinceUtc;    // history --since: runs that started then or later, as an ISO 8601 UTC time
    QString UntilUtc;    // history --until: runs that started before then, as an ISO 8601 UTC time
    QStringList TimesReadAs;  // history: how --since and --until were read, one line each
    QString Slot;        // history --slot
    bool FailedOnly = false;  // history --failed
    bool Csv = false;         // history --csv
    bool Grouped = false;     // history --by: one row per group of GroupBy in place of the runs
    TShiftGroup GroupBy = TShiftGroup::Socket;
    bool SkipUnchanged = false;  // update --skip-unchanged
    bool Strict = false;  // check --strict
    QString DumpDir;      // check --dump
    QStringList SlotPatterns;  // station --slots, repeatable
    QString StationFile;       // station --config: the station file, in place of PACKAGE and --slots
    int TimeoutSeconds = 30;   // station --timeout: for a plugged device to answer
    int Count = 0;             // station --count: end after this many cycles; 0 = until stopped
    bool Events = false;       // station --events: JSON lines on standard output
    qint32 Baud = 1000000;
    TConsoleView::TVerbosity Level = TConsoleView::Normal;  // -q, -v
    bool Help = false;
    bool Version = false;

    // Several devices in one run: more than one --port, or --all.
    bool SeveralDevices() const { return AllPorts || Ports.size() > 1; }
};

// Reads the arguments (without the program name). False on a usage error,
// with a one-line explanation in *error (without the program name or hint).
bool ParseCliOptions(const QStringList& arguments, TCliOptions& options, QString* error);

// Turns every port named with --port into its real device path, so that the
// run opens each device once. False on a usage error: the same device named
// twice (the error names both spellings).
bool ResolvePortNames(QStringList& ports, QString* error);

// The text of --help, in the language installed.
QString CliHelpText();

// The line that tells a usage error on standard error: "talyn: ERROR. Try
// 'talyn --help'." and its line end.
QString UsageErrorLine(const QString& error);
