#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

#include "TDeviceSimulator.h"

// The files the simulator writes when it stops, and reading them back.

// DataFlash dump: the text line "PAGESIZE <n> STATUS <two hex digits>" and LF,
// then the chip's bytes from page 0 to the highest written page, pages that
// were never written as FF. No written page gives the header line alone.
QByteArray FlashDumpBytes(const std::map<int, QByteArray>& pages, int pageSize, uint8_t status);
// Reads a dump; false when the header is not of that form or the size is not
// a whole number of pages.
bool ParseFlashDump(const QByteArray& dump, int& pageSize, uint8_t& status, QByteArray& image);

// Frame trace: one line per frame, "<ms since start, 3 decimals> <text>",
// bytes outside 0x20..0x7E (and the backslash) written as \xHH.
QByteArray TraceText(const std::vector<TSimFrame>& frames);

// The device's state, which survives a restart: the text line
// "TALYN-SIM STATE 1", a line "FIRMWARE <n> WHOLE" (or "BROKEN", when the
// firmware was cut off), the n firmware bytes, then the DataFlash as a dump
// (see FlashDumpBytes).
struct TSimState {
    QByteArray Firmware;
    bool FirmwareWhole = true;
    int PageSize = 0;
    uint8_t Status = 0;
    QByteArray Flash; // from page 0 on
};
QByteArray SimStateBytes(const QByteArray& firmware, bool firmwareWhole,
    const std::map<int, QByteArray>& pages, int pageSize, uint8_t status);
// False when the bytes are not a state of that form.
bool ParseSimState(const QByteArray& bytes, TSimState& state);
// Reads the state file at path into the device's options: its firmware,
// whether that is whole, and its DataFlash. False, with a one-line message,
// when the file cannot be read, is no state, or holds pages of another size
// than the options' chip.
bool LoadSimState(const QString& path, TSimOptions& options, QString& error);

// The simulator's lines about its files, in the language installed: a file
// that cannot be read (with the system's reason), and a file whose pages are
// not the size of the chip's.
QString CannotReadText(const QString& path, const QString& why);
QString OtherPageSizeText(const QString& path, int filePageSize, int chipPageSize);
