#pragma once

#include <QByteArray>

#include "update/FrameExchange.h"

// What the bytes that a block or page write got back say of it.
enum class TDoneAnswer {
    // A CR among them: the device took the frame.
    Stored,
    // Nothing, or a single byte other than CR (a refusal, a rejection).
    NotTaken,
    // Two bytes or more and no CR among them.
    Unclear,
};
TDoneAnswer DoneAnswerOf(const QByteArray& bytes);

// The device's "done" answer within the frame's own wait: exactly one CR.
// Anything else is judged only once the barrier has settled the line.
//
// A firmware block carries no address: a block sent twice is stored twice.
// So a block is sent again only when the device's answer shows it did not
// take it, and an unclear answer ends the transfer.
TAnswerVerdict JudgeBlockAnswer(const QByteArray& bytes, TAnswerKnown known);
// A page carries its address and is read back: writing it again is harmless,
// so an unclear answer is only another attempt.
TAnswerVerdict JudgePageWriteAnswer(const QByteArray& bytes, TAnswerKnown known);
