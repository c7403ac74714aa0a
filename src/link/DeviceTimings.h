#pragma once

// How long the program waits for the device and pauses for it, and how often
// it tries, all in one place. The defaults are the device's own values, and
// the program always runs with them; only tests of the protocol's logic run
// with shorter pauses and bounds, to spend less time on a simulated device
// that needs none.
struct TDeviceTimings {
    // Every frame's reply wait, in milliseconds.
    int ReplyTimeoutMs = 250;
    // A reply of any length (a spoken text such as the version) is taken once
    // the line has been quiet this long, at the end of the reply wait or after
    // it, so that a device that sends slowly is heard to its last byte ...
    int QuietGuardMs = 100;
    // ... but no longer than this after its frame: a device that never stops
    // talking is cut off here.
    int SpokenReplyLimitMs = 2000;
    // How long the barrier waits for the identity: the device answers it only
    // after every answer it still owes, however late those come. Far longer
    // than a device busy with its memory takes, yet bounded, so that a device
    // that stopped answering fails the step within seconds.
    int BarrierTimeoutMs = 5000;

    // The handshake: this many tries, with this pause after each unanswered one.
    int HandshakeTries = 10;
    int HandshakePauseMs = 50;
    // Attempts at one block, page write or page read-back before giving up.
    int ExchangeAttempts = 3;

    // Pauses that dispatch nothing: before each device search, after the
    // release "X" before the line closes, after the boot loader is told to
    // leave, and after each update step.
    int SearchPauseMs = 250;
    int DisconnectPauseMs = 100;
    int LeaveBootLoaderPauseMs = 200;
    int StepPauseMs = 250;
};
