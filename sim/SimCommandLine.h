#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "PackageWriter.h"
#include "TDeviceSimulator.h"

// The command line of talyn-sim. Each parser returns false with a one-line
// message on a usage error.

// talyn-sim [OPTIONS]: the device, its faults, the line and the output files.
struct TSimRunOptions {
    TSimOptions Device;
    QString Attach;  // serve on this tty instead of a new pty
    QString LinkPath;  // a symbolic link to the port, made at start and removed at the end
    QString FirmwareOut, FlashOut, TraceOut;
    QString FlashIn;  // the DataFlash at start: a --flash-out dump or raw bytes
    QString StateFile;  // the device's state: read at start when it exists, written at exit and at a power cut
    bool ExitOnHangUp = false;
    bool Help = false;
    bool Version = false;  // print the program's version
    QStringList Warnings;  // old spellings that still work, for standard error
};
bool ParseSimArguments(const QStringList& args, TSimRunOptions& run, QString& error);

// talyn-sim make-package FILE [--chip 2C|34|3C|all] [--firmware-bytes N] [--media-bytes N] [--seed N]
struct TMakePackageOptions {
    QString File;
    QList<int> DensityCodes{0x2C};
    int FirmwareBytes = SampleFirmwareBytes;
    int MediaBytes = -1;  // -1: the sample number of pages
    uint32_t Seed = 1;
};
bool ParseMakePackageArguments(const QStringList& args, TMakePackageOptions& options, QString& error);

// talyn-sim compare PACKAGE [--firmware FILE] [--flash FILE]
struct TCompareOptions {
    QString Package, FirmwarePath, FlashPath;
};
bool ParseCompareArguments(const QStringList& args, TCompareOptions& options, QString& error);

// The help text of talyn-sim.
QByteArray SimHelpText();
