/*
 * Turns the bytes that answer a write into a verdict; block and page writes share one judgement
 * and differ only in what an unclear answer becomes.
 */
#include "update/WriteAnswer.h"

#include "link/Protocol.h"
#include "update/UpdateTexts.h"

TDoneAnswer DoneAnswerOf(const QByteArray& bytes)
{
    if (bytes.contains(FrameEnd))
        return TDoneAnswer::Stored;
    // An empty answer ends here too, as size 0 is within the limit.
    return bytes.size() <= DoneReplyLength ? TDoneAnswer::NotTaken : TDoneAnswer::Unclear;
}

namespace {

TAnswerVerdict JudgeDone(const QByteArray& bytes, TAnswerKnown known, TAnswerVerdict unclear)
{
    // In time, a CR with another byte beside it is still Unsure; judged later, the same bytes
    // count as Taken.
    if (known == TAnswerKnown::InTime)
        return IsDoneReply(bytes) ? TAnswerVerdict::Taken : TAnswerVerdict::Unsure;
    switch (DoneAnswerOf(bytes)) {
    case TDoneAnswer::Stored:
        return TAnswerVerdict::Taken;
    case TDoneAnswer::NotTaken:
        return TAnswerVerdict::Again;
    case TDoneAnswer::Unclear:
        break;
    }
    return unclear;
}

} // namespace

TAnswerVerdict JudgeBlockAnswer(const QByteArray& bytes, TAnswerKnown known)
{
    return JudgeDone(bytes, known, TAnswerVerdict::Ambiguous);
}

TAnswerVerdict JudgePageWriteAnswer(const QByteArray& bytes, TAnswerKnown known)
{
    return JudgeDone(bytes, known, TAnswerVerdict::Again);
}
