#pragma once

#include "link/Protocol.h"

// Attempts at one block, page write or page read-back before giving up.
constexpr int ExchangeAttempts = 3;
// Pauses of the update commands (nothing is dispatched meanwhile).
constexpr int StepPauseMs = 250;
constexpr int LeaveBootLoaderPauseMs = 200;
