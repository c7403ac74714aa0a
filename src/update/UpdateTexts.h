#pragma once

#include <QByteArray>
#include <QString>

#include "link/StopText.h"
#include "link/TLink.h"
#include "view/FailureCause.h"

class TOperatorView;

// Log texts and small checks shared by the update procedures.
namespace UpdateText {
inline QString FileLoaded() { return QStringLiteral("   Файл загружен успешно."); }
// The headings of the steps that take an image from the package.
inline QString LoadingFirmware() { return QStringLiteral("Загружаю файл прошивки ..."); }
inline QString LoadingMedia() { return QStringLiteral("Загружаю файл медиа данных ..."); }
inline QString DataLoaded() { return QStringLiteral("   Данные успешно загружены в ЗЕЛТОРН."); }
inline QString Interrupted() { return InterruptedLine(); }
inline QString LoadingFailed() { return QStringLiteral("   ОШИБКА загрузки данных."); }
inline QString FuseLockWarning()
{
    return QStringLiteral("ВНИМАНИЕ! Установлено не верное значение FUSE и LOCK битов!");
}
}  // namespace UpdateText

// The image could not be loaded: "cannot load the data" and the empty line
// that closes the step.
void ReportCannotLoad(TOperatorView& view);

// The cause of a step that failed on the line: the operator's stop request,
// the line closed under it (the device unplugged), or the step's own cause.
TFailureCause StepFailureCause(TLink& link, TFailureCause cause);

// The transfer stopped: the operator's stop request, or the data error.
void ReportTransferFailed(TLink& link, TOperatorView& view, TFailureCause cause);

// A step failed: the operator's stop request, or the step's own error line.
void ReportStepFailed(TLink& link, TOperatorView& view, TFailureCause cause, const QString& errorLine);

// The device's "done" answer: exactly one CR.
inline bool IsDoneReply(const QByteArray& reply) { return reply.size() == DoneReplyLength && reply.at(0) == FrameEnd; }
