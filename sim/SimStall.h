#pragma once

// A device that stops reading the line for a while. While it lasts the
// line takes nothing more from the flasher: its output is suspended, so a
// write finds no room at all, as on a line whose buffer is full.
class TSimStall {
public:
    // The flasher's side of the line, whose output is suspended; -1 for none.
    void SetLine(int line) { Line = line; }

    void Begin(int ms, double now);
    // True while the stall lasts at now; ends it once its time is up.
    bool Check(double now);
    bool Active() const { return Stalled; }
    double UntilMs() const { return StallUntilMs; }

private:
    int Line = -1;
    double StallUntilMs = 0; // reads nothing from the line until then
    bool Stalled = false;
};
