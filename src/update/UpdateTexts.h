#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include "link/StopText.h"
#include "link/TLink.h"
#include "package/Package.h"
#include "view/FailureCause.h"

class TOperatorView;

// Log texts and small checks shared by the update procedures.
namespace UpdateText {
// The lines of a step's own, indented under its heading.
inline constexpr char StepIndent[] = "   ";
inline QString FileLoaded() { return QLatin1String(StepIndent) + FileLoadedText(); }
// The headings of the steps that take an image from the package.
inline QString LoadingFirmware()
{
    return QCoreApplication::translate("UpdateTexts", "Loading the firmware file ...");
}
inline QString LoadingMedia()
{
    return QCoreApplication::translate("UpdateTexts", "Loading the media data file ...");
}
inline QString DataLoaded()
{
    return QCoreApplication::translate("UpdateTexts", "   The data was loaded into the ZELTORN.");
}
inline TText Interrupted() { return InterruptedLine(); }
inline TText LoadingFailed() { return TText("UpdateTexts", "   ERROR loading the data."); }
inline QString FuseLockWarning()
{
    return QCoreApplication::translate(
        "UpdateTexts", "WARNING! The FUSE and LOCK bits are set to a wrong value!");
}
// An exchange with the device failed in a step that reads or writes it.
inline TText ControllerError() { return TText("UpdateTexts", "   ERROR talking to the controller!"); }
// The device told a DataFlash status that names no chip it can carry.
inline TText DataFlashError() { return TText("UpdateTexts", "DATA FLASH error!"); }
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
void ReportStepFailed(TLink& link, TOperatorView& view, TFailureCause cause, const TText& errorLine);

// The device's "done" answer: exactly one CR.
inline bool IsDoneReply(const QByteArray& reply) { return reply.size() == DoneReplyLength && reply.at(0) == FrameEnd; }
