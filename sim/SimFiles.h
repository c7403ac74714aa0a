#pragma once

#include <QByteArray>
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
