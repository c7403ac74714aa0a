#pragma once

// Sets a flag for as long as it lives and clears it on every way out,
// exceptions included.
class TFlagGuard {
public:
    explicit TFlagGuard(bool& flag) : Flag(flag) { Flag = true; }
    ~TFlagGuard() { Flag = false; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& Flag;
};
