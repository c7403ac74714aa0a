/*
 * Writes the failure endings of update steps to the operator's log, putting the stop request's
 * line in place of an error when one was made.
 */
#include "update/UpdateTexts.h"

#include "view/TOperatorView.h"

void ReportCannotLoad(TOperatorView& view)
{
    view.AddLine(QStringLiteral("   ОШИБКА! Не могу загрузить данные."));
    view.AddLine(QString());
}

void ReportTransferFailed(TLink& link, TOperatorView& view)
{
    ReportStepFailed(link, view, UpdateText::LoadingFailed());
}

void ReportStepFailed(TLink& link, TOperatorView& view, const QString& errorLine)
{
    view.AddLine(link.CancelRequested() ? UpdateText::Interrupted() : errorLine);
}
