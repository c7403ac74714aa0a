#include "update/UpdateTexts.h"

#include "view/TOperatorView.h"

void ReportCannotLoad(TOperatorView& view)
{
    view.AddLine(QStringLiteral("   ОШИБКА! Не могу загрузить данные."));
    view.AddLine(QString());
}

void ReportTransferFailed(TLink& link, TOperatorView& view)
{
    view.AddLine(link.CancelRequested() ? UpdateText::Interrupted() : UpdateText::LoadingFailed());
}
