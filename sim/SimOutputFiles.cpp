/*
 * Writes a stopped device's firmware, flash dump, trace and state to their named files. The state
 * replaces its old file in one step, while the others are truncated and written in place.
 */
#include "SimOutputFiles.h"

#include <QFile>
#include <QSaveFile>

#include "SimFiles.h"
#include "TSimDevice.h"

namespace {

bool WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        return true;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Whole or not at all: a state cut short would be a device that never was.
bool ReplaceFileBytes(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        return true;
    QSaveFile file(path);
    // Until commit() the bytes sit in a temporary file, so a failed write leaves the previous
    // state file as it was.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

void TSimOutputFiles::Write(const TSimDevice& device)
{
    if (Written)
        return;
    // Set before the writing, so a second call does nothing even if a write failed.
    Written = true;
    WriteFileBytes(FirmwarePath, device.Firmware());
    WriteFileBytes(FlashPath, FlashDumpBytes(device.Pages(), device.PageSize(), device.ChipStatus()));
    WriteFileBytes(TracePath, TraceText(device.Trace()));
    ReplaceFileBytes(StatePath,
        SimStateBytes(device.Firmware(), device.FirmwareWhole(), device.Pages(), device.PageSize(),
            device.ChipStatus()));
}
