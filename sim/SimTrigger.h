#pragma once

#include <QByteArray>

// Which frames a fault strikes: the Nth frame of a command (counted from 1)
// and the Count - 1 frames of that command after it. Commands are named by
// their text without payload ("W", "w", "r", "n", ...). A trigger with no
// Nth of 0 strikes nothing.
struct TSimTrigger {
    QByteArray Command;
    int Nth = 0;
    int Count = 1;

    // Whether the count-th frame of command is one of those frames.
    bool Strikes(const QByteArray& command, int count) const
    {
        return command == Command && Nth > 0 && count >= Nth && count < Nth + Count;
    }
};
