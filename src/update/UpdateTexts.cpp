/*
 * Reports failed update steps to the operator; where the link is at hand, its state can override
 * the cause the step itself gives.
 */
#include "update/UpdateTexts.h"

#include "platform/TSerialPort.h"
#include "view/TOperatorView.h"

void ReportCannotLoad(TOperatorView& view)
{
    view.AddFailureLine(TFailureCause::Package, TText("UpdateTexts", "   ERROR! Cannot load the data."));
    view.AddLine(QString());
}

TFailureCause StepFailureCause(TLink& link, TFailureCause cause)
{
    // The stop request is asked first, so a cancelled step whose port has also closed counts as
    // Stopped, not Unplugged.
    if (link.CancelRequested()) return TFailureCause::Stopped;
    if (!link.Port().IsOpen()) return TFailureCause::Unplugged;
    return cause;
}

void ReportTransferFailed(TLink& link, TOperatorView& view, TFailureCause cause)
{
    ReportStepFailed(link, view, cause, UpdateText::LoadingFailed());
}

void ReportStepFailed(TLink& link, TOperatorView& view, TFailureCause cause, const TText& errorLine)
{
    const TFailureCause why = StepFailureCause(link, cause);
    view.AddFailureLine(why, why == TFailureCause::Stopped ? UpdateText::Interrupted() : errorLine);
}
