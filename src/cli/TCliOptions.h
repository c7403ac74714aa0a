#pragma once

#include <QString>
#include <QStringList>

#include "cli/TConsoleView.h"

// What the command line asked for.
struct TCliOptions {
    QString Command;  // update, firmware, info, check, ports; empty with --help/--version
    QString Package;  // update, firmware, check
    QString Port;     // --port: that port only; empty = search the system's ports
    QString DumpDir;  // check --dump
    bool Strict = false;  // check --strict
    qint32 Baud = 1000000;
    TConsoleView::TVerbosity Level = TConsoleView::Normal;  // -q, -v
    bool Help = false;
    bool Version = false;
};

// Reads the arguments (without the program name). False on a usage error,
// with a one-line explanation in *error (without the program name or hint).
bool ParseCliOptions(const QStringList& arguments, TCliOptions& options, QString* error);

// The text of --help.
QString CliHelpText();
