#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "SimTrigger.h"

// Bytes that the line adds beside the device's answer to the Nth frame of
// a command (counted from 1), whether or not the frame gets an answer.
struct TSimStray {
    TSimTrigger At;  // its Count is not used: one frame
    // Sent just ahead of the answer, and right behind it.
    QByteArray Before;
    QByteArray After;
};

// How the simulated device behaves, and which faults it injects.
struct TSimOptions {
    // Device.
    uint8_t ChipStatus = 0xAC;  // answer to "c" (density code 0x2C: 528-byte pages)
    bool StartInBootLoader = false;
    std::array<uint8_t, 3> FuseLock{0xD1, 0x00, 0xFC};  // answer to "L" ...
    int FuseLockBytes = 3;  // ... of which only the first this many are sent (a short answer)
    QByteArray Version = "2.15";
    QByteArray Date = "12.11.2026";
    // The DataFlash at start, page 0 first; pages past its end (and the
    // bytes of a last short page) read as erased.
    QByteArray FlashContents;
    // The firmware at start, and whether it is whole. A device whose firmware
    // is not whole (cut off between "B" and the boot loader's "X") starts in
    // its boot loader, as the real one does.
    QByteArray FirmwareContents;
    bool FirmwareWhole = true;

    // Faults. Commands are named by their text without payload ("W", "w", "r", "n", ...).
    // A dropped, NAKed or refused frame is not acted upon, as if lost on the line.
    TSimTrigger Drop;  // do not answer these frames
    QByteArray RefuseCommand;   // answer this command with a lone ESC
    QByteArray ExtraByteCommand;  // append one extra byte to this command's reply
    TSimTrigger Nak;  // answer these frames with a byte other than CR
    int CorruptPage = -1;  // flip one byte of the read-back of this page ...
    bool CorruptAlways = false;  // ... every time, not only the first time
    int CorruptHexPage = -1;  // put a non-hex character in the first read-back of this page
    QByteArray IdentityAfterBoot;  // answer "n" with this instead of "QLOADER" in the boot loader
    int ChunkSize = 0;  // deliver replies in pieces of this many bytes ...
    int ChunkDelayMs = 0;  // ... with this pause between pieces
    int HandshakeFromTry = 1;  // answer "PFLASH" only from this try on; counted again after an answer and a new open
    int SilentAfterFrames = -1;  // stop answering after this many frames
    int HangUpAfterFrames = -1;  // close the line when the frame after this many arrives
    int LineRate = 0;  // bytes per second both ways; 0 = unlimited
    TSimTrigger Late;  // act on these frames ...
    int LateMs = 300;  // ... but answer them this much later
    TSimTrigger LostAnswer;  // act on these frames, answers lost
    int StallAfterFrames = -1;  // after answering this many frames, stop reading the line ...
    int StallMs = 0;            // ... for this long: the flasher's writes wait for room meanwhile
    bool IgnoreLeave = false;   // "X" does not leave the boot loader
    TSimTrigger PowerCut;  // the power fails when this frame arrives (its Count is not used):
                           // that frame is lost, the line goes dead and serving ends
    // Stray bytes beside chosen answers; the device acts as it would without them.
    std::vector<TSimStray> Strays;

    // Keep every received frame for Trace() and the trace file. A device
    // that serves for hours without a trace keeps only the frame counts.
    bool KeepTrace = true;
};

// One received frame, for the trace.
struct TSimFrame {
    double TimeMs;     // since Start()
    QByteArray Text;   // the frame between ESC and CR
};

// A simulated Talyn device on one side of a pseudo-terminal pair, served by a
// thread of its own. The flasher opens PortPath(), and may close and open it
// again as often as it likes: the device keeps serving (and keeps its memory)
// until Stop() or HangUp(). Each new open of the line starts a new session:
// the handshake count starts again and replies still on their way to an
// earlier session are discarded.
//
// LineRate paces both directions like a serial line: the device consumes
// received bytes no faster than that, and each piece of a reply is handed to
// the line at the moment its last byte would have arrived.
class TDeviceSimulator {
public:
    explicit TDeviceSimulator(TSimOptions options = {});
    ~TDeviceSimulator();

    // Creates the pty pair (or attaches to an existing tty) and starts serving.
    // False when the line cannot be set up or the simulator already ran.
    bool Start();
    bool Attach(const QString& ttyPath);
    // The path the flasher opens (/dev/pts/N), or the tty attached to.
    QString PortPath() const;
    // Stops serving and closes the line.
    void Stop();
    // Closes the device side now, as an unplugged cable would; serving ends.
    void HangUp();
    bool Running() const;

    // Set before Start(). With stopOnClose, serving ends when the flasher
    // closes the line after having opened it (the program's --exit-on-hangup).
    void SetStopOnClose(bool stopOnClose);
    // Called on the serving thread when serving ends by itself (a hang-up
    // fault, the flasher closing with SetStopOnClose, an attached tty going
    // away), not when Stop() or HangUp() end it. It must not call Stop().
    void SetOnFinished(std::function<void()> onFinished);
    // Set before Start(). Called on the serving thread with each frame's
    // text once the device has handled it, before its answer goes to the
    // line: while it runs, the flasher waits for that answer.
    void SetOnFrame(std::function<void(const QByteArray&)> onFrame);
    // Set before Start(). Called on the serving thread whenever the device
    // has handled what it read from the line or the time of the next answer
    // it owes has changed: a harness that waits on CaughtUp looks again.
    void SetOnProgress(std::function<void()> onProgress);
    // Whether the device has done everything it does at once: it has read
    // every frame the flasher wrote, handled it and written its answer (or
    // its refusal, or nothing), every answer it owes that is due by `until`
    // is written too (a later one is not), and the flasher's side has taken
    // all of it off the line. True once serving has ended. For the flasher's
    // thread, between its writes.
    bool CaughtUp(std::chrono::steady_clock::time_point until) const;
    // Takes the device off its adapter, the port staying: frames that come
    // meanwhile are never answered. PutBack() seats it again. Safe to call
    // while it serves.
    void TakeOff();
    void PutBack();
    // How many times the flasher side of the line was opened.
    int OpenCount() const;

    // What the device holds; safe to call while it serves.
    QByteArray Firmware() const;               // blocks in the order received
    std::map<int, QByteArray> Pages() const;   // page number -> page bytes
    int PageSize() const;                      // of the simulated chip
    std::vector<TSimFrame> Trace() const;      // empty unless TSimOptions::KeepTrace
    int TotalFrameCount() const;               // every frame received
    int FrameCount(const QByteArray& command) const;  // frames of that command received
    bool InBootLoader() const;
    bool FirmwareWhole() const;

    // Files written on Stop(), when named:
    //   firmware: the bytes of the "W" blocks received, in order;
    //   DataFlash dump: a text line "PAGESIZE <n> STATUS <hex>" and LF, then the
    //     chip's bytes from page 0 to the highest written page, unwritten
    //     pages as FF;
    //   trace: one line per received frame, "<ms since Start> <text>", bytes
    //     outside 0x20..0x7E written as \xHH.
    void SetOutputFiles(const QString& firmwarePath, const QString& flashPath, const QString& tracePath);
    // The device's state file (see SimStateBytes), written on Stop() and at
    // a power cut, together with the files above.
    void SetStateFile(const QString& statePath);

private:
    struct TImpl;
    std::unique_ptr<TImpl> Impl;
};
