#include "station/TRecentCycles.h"

void TRecentCycles::Add() { Finished.push_back(Now()); }

int TRecentCycles::Count() const
{
    const qint64 now = Now();
    while (!Finished.empty() && now - Finished.front() >= WindowMs)
        Finished.pop_front();
    return int(Finished.size());
}
