#pragma once

#include <QByteArray>
#include <map>
#include <vector>

#include "SimChip.h"
#include "TDeviceSimulator.h"

// What the device does with one received frame.
struct TSimReply {
    QByteArray Bytes;     // to send back; empty = no answer
    bool HangUp = false;  // close the line instead of answering
    int DelayMs = 0;      // send the answer this much later than usual
    int StallMs = 0;      // then read nothing from the line for this long
    bool PowerCut = false;  // with HangUp: the device lost its power (what it holds stays)
};

// The simulated device itself, without the line: its two programs (the
// application firmware and the boot loader), its memory, and the injected
// faults. Not thread-safe; TDeviceSimulator guards it.
//
// Replies:
//   both programs   "PFLASH" -> CR (from the HandshakeFromTry-th try of a
//                   session on), "n" -> identity, "B" -> CR and the boot
//                   loader (starting a new firmware image), "X" -> the
//                   application, no answer
//   application     "c" -> status as two hex digits, "v", "d" -> texts,
//                   "w" + hex(header + page) -> CR, "r" + hex(header) -> the
//                   page as hex digits (unwritten pages read as FF)
//   boot loader     "L" -> three fuse/lock bytes, "W" + hex(69 bytes + check
//                   byte) -> CR
//   A command of the other program, or an unknown one, gets a lone ESC; a
//   malformed or rejected payload gets RejectByte.
// A dropped frame, a NAKed frame and a refused frame are not acted upon, as if
// they had been lost on the line.
class TSimDevice {
public:
    static constexpr char RejectByte = '?';
    static constexpr int FirmwareBlockBytes = 69;

    explicit TSimDevice(const TSimOptions& options);

    // One frame (the text between ESC and CR), received at timeMs.
    TSimReply Handle(const QByteArray& text, double timeMs);
    // The flasher opened the line anew: the handshake count starts again.
    void NewSession();

    // The command a frame text belongs to: "W", "w" or "r" for those letters
    // followed by a payload, otherwise the whole text.
    static QByteArray CommandOf(const QByteArray& text);

    const QByteArray& Firmware() const { return FirmwareBytes; }
    const std::map<int, QByteArray>& Pages() const { return PageMap; }
    const std::vector<TSimFrame>& Trace() const { return Frames; }
    int FrameCount(const QByteArray& command) const;
    int TotalFrameCount() const { return TotalFrames; }
    int PageSize() const { return Chip.PageSize; }
    bool InBootLoader() const { return BootLoader; }
    // False from "B" until the boot loader is told to leave with "X".
    bool FirmwareWhole() const { return Whole; }
    uint8_t ChipStatus() const { return Options.ChipStatus; }

private:
    // The reply as the device gives it, before the line adds stray bytes.
    TSimReply Answer(const QByteArray& command, int count, const QByteArray& text);
    TSimReply Execute(const QByteArray& command, const QByteArray& text);
    QByteArray Handshake();
    QByteArray WriteBlock(const QByteArray& text);
    QByteArray WritePage(const QByteArray& text);
    QByteArray ReadPage(const QByteArray& text);
    // Decodes the page header (and the page, when page is given) of a "w"/"r" payload.
    bool DecodePageFrame(const QByteArray& text, int& page, QByteArray* data) const;

    TSimOptions Options;
    TSimChip Chip;
    bool BootLoader;
    bool Whole;
    int HandshakeTries = 0;
    int TotalFrames = 0;
    bool CorruptDone = false;
    bool CorruptHexDone = false;
    QByteArray FirmwareBytes;
    std::map<int, QByteArray> PageMap;
    QByteArray PageScratch;  // the page being decoded by a write
    std::vector<TSimFrame> Frames;
    std::map<QByteArray, int> Counts;
};
